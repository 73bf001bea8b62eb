#!/bin/bash
# Clients on other machines against one PostgreSQL server, over a real
# network path: as root, makes a namespace for the server and one for each
# client machine, links every client to a bridge in the server's namespace
# by a veth pair on a private /24, starts a throwaway cluster in the server's
# namespace listening on its link address, and runs the client command in
# each client namespace for a bounded time. Everything it made goes on exit,
# error and Ctrl-C, and nothing else is touched: the links are made inside
# the run's own namespaces, so the host's links, routes and firewall never
# see them.
#   run_remote_terminals.sh [--clients K] [--per-client N] [--seconds S]
#                           [--client 'COMMAND' | --labdesk PATH [--labstore PATH]
#                           [--samples N]] [--subnet A.B.C.0/24] [--prefix NAME]
# COMMAND is run by sh in each client namespace (in the caller's folder), N
# at a time, with {uri} replaced by the server's URI; it is sent SIGTERM
# after S seconds (killed 2 s later). A process that exits 0, or is ended by that SIGTERM, ended
# well. Default: psql's SELECT 1 in a loop. --labdesk makes a store on the
# server first, over the first client's link: a database `lab` of the role
# lab_owner, which fills it (labstore demo, N samples, default 2000), then
# the roles (labstore roles, as the superuser) with lab_desk for the desk;
# each client then runs `PATH lookup sample` as lab_desk in a loop, paging
# down and choosing, and says how many lookups chose a sample. --labstore:
# else the labstore beside labdesk (installed, or in the build tree).
# --subnet: else one of 10.200-254.x.0/24 (then of
# 192.168.x.0/24) that no host route overlaps. --prefix: the names of the run's namespaces and folder
# (else pgn and a random tag). Exit status 0 when every process ended well
# and the server saw a connection from every client; 1 else; 2 unusable
# arguments or a subnet the host routes; 3 labdesk does not take the URI.
# With --labdesk, every process must also have chosen a sample.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
pg_throwaway=$here/../../scripts/pg-throwaway

die() {
  echo "run_remote_terminals: $*" >&2
  exit 2
}

# The run's own record: what it has made, so cleanup removes exactly that.
run_prefix=""
run_folder=""
cluster_folder=""
namespaces=()
client_pids=()
cleaning=0

clients=2
per_client=2
seconds=5
client_command='while :; do psql -XAtq "{uri}" -c "SELECT 1" >/dev/null || exit 1; done'
labdesk=""
labstore=""
samples=2000
subnet=""

while [ $# -gt 0 ]; do
  [ $# -ge 2 ] || die "$1 needs a value"
  case "$1" in
    --clients) clients=$2 ;;
    --per-client) per_client=$2 ;;
    --seconds) seconds=$2 ;;
    --client) client_command=$2 ;;
    --labdesk) labdesk=$2 ;;
    --labstore) labstore=$2 ;;
    --samples) samples=$2 ;;
    --subnet) subnet=$2 ;;
    --prefix) run_prefix=$2 ;;
    *) die "unknown option $1" ;;
  esac
  shift 2
done

# VALUE is a whole number from MIN to MAX.
within() {
  [[ $1 =~ ^[0-9]{1,6}$ ]] && [ "$1" -ge "$2" ] && [ "$1" -le "$3" ]
}
within "$clients" 1 200 || die "--clients: 1 to 200"
within "$per_client" 1 1000 || die "--per-client: 1 to 1000"
within "$seconds" 1 86400 || die "--seconds: whole seconds, 1 or more"
within "$samples" 500 10000000 || die "--samples: 500 to 10000000"
if [ -n "$labdesk" ] && [ -z "$labstore" ]; then
  for candidate in "$(dirname "$labdesk")/labstore" "$(dirname "$labdesk")/../labstore/labstore"; do
    if [ -x "$candidate" ]; then
      labstore=$candidate
      break
    fi
  done
  [ -n "$labstore" ] || die "no labstore beside $labdesk: give --labstore"
fi
[ "$(id -u)" -eq 0 ] || die "needs root (it makes network namespaces)"
command -v ip >/dev/null || die "needs ip (iproute2)"
command -v timeout >/dev/null || die "needs timeout (coreutils)"
if [ -z "$run_prefix" ]; then
  run_prefix=pgn$(printf '%04x%04x' $$ $RANDOM)
fi
# Namespace names are file names, and the server's is the longest.
[[ $run_prefix =~ ^[a-z0-9][a-z0-9-]{0,23}$ ]] || die "--prefix: up to 24 of a-z 0-9 -"

# --- the subnet -------------------------------------------------------------

ipv4_number() {
  local IFS=.
  # shellcheck disable=SC2086
  set -- $1
  echo $((($1 << 24) | ($2 << 16) | ($3 << 8) | $4))
}

# The prefixes of every IPv4 route the host has, in every table.
host_route_prefixes() {
  ip -4 -o route show table all | while read -r first second _; do
    case "$first" in
      default) ;;
      local | broadcast | unicast | unreachable | blackhole | prohibit | throw | anycast | multicast | nat)
        echo "$second" ;;
      *) echo "$first" ;;
    esac
  done
}

# The host route that overlaps NETWORK/24, if any.
clashing_route() {
  local ours theirs length bits
  ours=$(ipv4_number "${1%/*}")
  while read -r route; do
    [ "$route" != default ] || continue
    length=${route#*/}
    [ "$length" != "$route" ] || length=32
    bits=$((length < 24 ? length : 24))
    theirs=$(ipv4_number "${route%/*}")
    if [ "$bits" -eq 0 ] || [ $(((ours ^ theirs) >> (32 - bits))) -eq 0 ]; then
      echo "$route"
      return 0
    fi
  done < <(host_route_prefixes)
  return 1
}

if [ -n "$subnet" ]; then
  [[ $subnet =~ ^(10\.(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])|192\.168)\.(25[0-5]|2[0-4][0-9]|1?[0-9]?[0-9])\.0/24$ ]] ||
    die "--subnet: a /24 in 10.0.0.0/8 or 192.168.0.0/16, as A.B.C.0/24"
  if route=$(clashing_route "$subnet"); then
    die "--subnet $subnet overlaps the host's route $route; choose another"
  fi
else
  for try in $(seq 60); do
    if [ "$try" -le 30 ]; then
      subnet=10.$((200 + RANDOM % 55)).$((RANDOM % 256)).0/24
    else
      subnet=192.168.$((RANDOM % 256)).0/24
    fi
    clashing_route "$subnet" >/dev/null || break
    subnet=""
  done
  [ -n "$subnet" ] || die "no free /24 in 10.200-254.x.0 or 192.168.x.0 beside the host's routes; give --subnet"
fi
base=${subnet%.0/24}
server_address=$base.1
server_namespace=$run_prefix-srv

# --- cleanup ----------------------------------------------------------------

# Ends the run's client processes, then everything still inside the run's
# namespaces (only this run ever enters them), stops the cluster and
# removes the namespaces (and with them every link of the run) and the folder.
cleanup() {
  local status=$?
  [ "$cleaning" -eq 0 ] || return 0
  cleaning=1
  trap '' INT TERM
  for pid in "${client_pids[@]}"; do
    kill -TERM -- "-$pid" 2>/dev/null || true
  done
  for pid in "${client_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "$cluster_folder" ] && [ -e "$cluster_folder" ]; then
    sh "$pg_throwaway" stop "$cluster_folder" >/dev/null || status=1
  fi
  for namespace in "${namespaces[@]}"; do
    local left
    left=$(ip netns pids "$namespace" 2>/dev/null || true)
    # shellcheck disable=SC2086
    [ -z "$left" ] || kill -KILL $left 2>/dev/null || true
  done
  for namespace in "${namespaces[@]}"; do
    ip netns delete "$namespace" 2>/dev/null || {
      echo "run_remote_terminals: cannot remove namespace $namespace" >&2
      status=1
    }
  done
  [ -z "$run_folder" ] || rm -rf "$run_folder"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- the network --------------------------------------------------------------

# A step of the set-up that must not fail.
must() {
  "$@" || {
    echo "run_remote_terminals: failed: $*" >&2
    exit 1
  }
}

add_namespace() {
  must ip netns add "$1"
  namespaces+=("$1")
  must ip -n "$1" link set lo up
}

add_namespace "$server_namespace"
must ip -n "$server_namespace" link add br0 type bridge
must ip -n "$server_namespace" addr add "$server_address/24" dev br0
must ip -n "$server_namespace" link set br0 up
client_addresses=()
for client in $(seq "$clients"); do
  namespace=$run_prefix-c$client
  add_namespace "$namespace"
  # Made inside the server's namespace with its peer in the client's: no
  # end of the pair ever appears among the host's links.
  must ip -n "$server_namespace" link add "c$client" type veth peer name net0 netns "$namespace"
  must ip -n "$server_namespace" link set "c$client" master br0 up
  address=$base.$((10 + client))
  must ip -n "$namespace" addr add "$address/24" dev net0
  must ip -n "$namespace" link set net0 up
  client_addresses+=("$address")
done

# --- the server ---------------------------------------------------------------

# Recorded once made: a folder of the same name is another run's.
must mkdir -m 755 "${TMPDIR:-/tmp}/$run_prefix"
run_folder=${TMPDIR:-/tmp}/$run_prefix
cluster_folder=$run_folder/cluster
uri=$(ip netns exec "$server_namespace" sh "$pg_throwaway" start "$cluster_folder" 5432 \
  --listen "$server_address" --allow "$subnet" | tail -n 1)
echo "run_remote_terminals: run $run_prefix: server $uri in namespace $server_namespace," \
  "$clients clients ($subnet) x $per_client processes, $seconds s"

# --- the clients --------------------------------------------------------------

# The store, made from the first client machine as a laboratory's
# administrator makes it over the network: the superuser makes the owner and
# its database, the owner fills it, the superuser sets up the roles.
make_store() {
  local server_part=${uri%/postgres} log=$run_folder/store.log
  local owner_uri=${server_part/postgres@/lab_owner@}/lab
  (
    cd "$run_folder" &&
      ip netns exec "$run_prefix-c1" psql -XAtq "$uri" -v ON_ERROR_STOP=1 \
        -c "CREATE ROLE lab_owner LOGIN" -c "CREATE DATABASE lab OWNER lab_owner" &&
      ip netns exec "$run_prefix-c1" "$labstore" demo "$owner_uri" --samples "$samples" &&
      ip netns exec "$run_prefix-c1" "$labstore" roles "$server_part/lab" lab_owner lab_desk
  ) >"$log" 2>&1 || {
    sed 's/^/  /' "$log" >&2
    echo "run_remote_terminals: cannot make the store on $uri" >&2
    exit 1
  }
  uri=${server_part/postgres@/lab_desk@}/lab
  echo "run_remote_terminals: store lab ($samples samples) made by lab_owner; clients as $uri"
}

if [ -n "$labdesk" ]; then
  make_store
  # The lookup must take the URI before a load of it means anything.
  probe="$run_folder/labdesk-probe.log"
  if ! (cd "$run_folder" && ip netns exec "$run_prefix-c1" "$labdesk" lookup sample --tech '' \
    --db "$uri" --keys Esc) >"$probe" 2>&1; then
    sed 's/^/  /' "$probe" >&2
    echo "run_remote_terminals: labdesk does not take $uri: needs the PostgreSQL store backend" >&2
    exit 3
  fi
  quoted_labdesk=$(printf '%q' "$labdesk")
  # Each run pages down and chooses, and says only its "result N".
  client_command="while :; do $quoted_labdesk lookup sample --tech '' --db '{uri}' --keys 'PgDn Enter' || exit 1; done"
fi
command_for_run=${client_command//\{uri\}/$uri}

labels=()
logs=()
for client in $(seq "$clients"); do
  for process in $(seq "$per_client"); do
    label=$client.$process
    log=$run_folder/client-$label.log
    # RUN_REMOTE_TERMINALS names the run to whoever looks for what it left.
    RUN_REMOTE_TERMINALS=$run_prefix ip netns exec "$run_prefix-c$client" \
      timeout -k 2 "$seconds" sh -c "$command_for_run" >"$log" 2>&1 &
    client_pids+=($!)
    labels+=("$label")
    logs+=("$log")
  done
done

# The live processes (zombies have ended) of process group $1.
group_members() {
  local stat line state group
  for stat in /proc/[0-9]*/stat; do
    # A process that ends between the glob and the read leaves no file.
    { read -r line <"$stat"; } 2>/dev/null || continue
    read -r state _ group _ <<<"${line##*) }"
    [ "$group" != "$1" ] || [ "$state" = Z ] || echo "${stat//[^0-9]/}"
  done
}

# timeout heads a process group of its own. Its child may end before the
# child's own children (sh does not wait for them on SIGTERM): the process
# has ended, and its log is whole, once the group has.
wait_for_client() {
  local members
  set +e
  wait "$1"
  status=$?
  set -e
  for _ in $(seq 30); do
    members=$(group_members "$1")
    [ -n "$members" ] || return 0
    sleep 0.1
  done
  # shellcheck disable=SC2086
  kill -KILL $members 2>/dev/null || true
  echo "processes $members outlived their client by 3 s" >>"$2"
  status=137
}

failed=0
for index in "${!client_pids[@]}"; do
  wait_for_client "${client_pids[$index]}" "${logs[$index]}"
  client=${labels[$index]%.*}
  says=$(tail -n 1 "${logs[$index]}")
  if [ -n "$labdesk" ] && { [ "$status" -eq 0 ] || [ "$status" -eq 124 ]; }; then
    chosen=$(grep -c '^result [1-9]' "${logs[$index]}" || true)
    others=$(grep -vc '^result [1-9]' "${logs[$index]}" || true)
    says="$chosen lookups chose a sample, $others did not; last: ${says:-nothing}"
    # A run cut short by the SIGTERM says nothing; any other line is a failure.
    [ "$chosen" -gt 0 ] && [ "$others" -eq 0 ] || status=1
  fi
  case $status in
    0 | 124) echo "client ${labels[$index]} (${client_addresses[$((client - 1))]}): ${says:-(said nothing)}" ;;
    *)
      echo "client ${labels[$index]} (${client_addresses[$((client - 1))]}): FAILED (exit status $status)"
      tail -n 5 "${logs[$index]}" | sed 's/^/  /'
      failed=$((failed + 1))
      ;;
  esac
done
client_pids=()

# The server's own log of where each connection came from.
unreached=0
for address in "${client_addresses[@]}"; do
  seen=$(grep -c "connection received: host=$address " "$cluster_folder/server.log" || true)
  echo "server saw $seen connections from $address"
  [ "$seen" -gt 0 ] || unreached=$((unreached + 1))
done
total=${#labels[@]}
echo "run_remote_terminals: $((total - failed)) of $total client processes ended well;" \
  "$((clients - unreached)) of $clients clients reached the server"
[ "$failed" -eq 0 ] && [ "$unreached" -eq 0 ]
