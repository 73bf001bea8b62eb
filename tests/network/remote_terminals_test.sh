#!/bin/bash
# run_remote_terminals.sh end to end, one case a run:
#   remote_terminals_test.sh CASE SCRIPT PG_ROUNDTRIP [LABDESK LABSTORE]
# clients_reach_server  2 clients x 2 processes for 3 s: each process's
#                       round trips went over its own client's link, as
#                       both the server's log and its own report say
# failing_client        a failing command and one that ignores SIGTERM
#                       both fail the run
# interrupted           Ctrl-C in the middle of a run
# labdesk_client        --labdesk stops at a labdesk that refuses the URI,
#                       and runs one that takes it; then the real labdesk,
#                       when given: every process's lookups chose samples
#                       from the store labstore made there, as the desk role
# subnet_clash          a subnet the routes overlap is refused before
#                       anything is made
# Every case checks that nothing of its run is left: namespace, link,
# process, folder. Exit 77 (skipped) when not root, when namespaces may not
# be made, or when there is no PostgreSQL server.
set -uo pipefail

case_name=$1
script=$2
roundtrip=$3
labdesk=${4:-}
labstore=${5:-}
prefix=pgnt$(printf '%04x%04x' $$ $RANDOM)
run_folder=${TMPDIR:-/tmp}/$prefix
output=$(mktemp)
trap 'rm -f "$output"' EXIT

fail() {
  echo "FAIL ($case_name): $*"
  echo "--- the run said:"
  cat "$output"
  exit 1
}

skip() {
  echo "SKIP: $*"
  exit 77
}

[ "$(id -u)" -eq 0 ] || skip "not root: network namespaces need it"
ip netns add "$prefix-probe" 2>/dev/null || skip "ip netns add is not permitted here"
ip netns delete "$prefix-probe"

# Nothing of the run: no namespace or link named after it, no process
# working in its folder (the server) or started as one of its clients, no
# folder.
check_nothing_left() {
  local left
  left=$(ip netns list | grep -F "$prefix" || true)
  [ -z "$left" ] || fail "namespaces left: $left"
  left=$(ip -o link show | grep -F "$prefix" || true)
  [ -z "$left" ] || fail "links left: $left"
  left=$(
    for process in /proc/[0-9]*; do
      where=$(readlink "$process/cwd" 2>/dev/null) || continue
      case "$where" in "$run_folder" | "$run_folder/"* | "$run_folder "*) echo "$process" ;; esac
    done
    grep -lxzF "RUN_REMOTE_TERMINALS=$prefix" /proc/[0-9]*/environ 2>/dev/null
  )
  [ -z "$left" ] || fail "processes left in $run_folder: $left"
  [ ! -e "$run_folder" ] || fail "$run_folder left"
}

# Runs the script to its end; its status in $status.
run() {
  "$script" --prefix "$prefix" "$@" >"$output" 2>&1
  status=$?
  [ "$status" -ne 77 ] || skip "$(grep SKIP "$output" || echo 'no PostgreSQL server')"
}

case "$case_name" in
  clients_reach_server)
    run --clients 2 --per-client 2 --seconds 3 --client "$roundtrip --uri {uri}"
    [ "$status" -eq 0 ] || fail "exit status $status"
    server=$(sed -n 's|^run_remote_terminals: run .*@\([0-9.]*\):5432/.*|\1|p' "$output")
    [ -n "$server" ] || fail "no server address said"
    declare -A seen_addresses=()
    reports=0
    # client C.P (ADDRESS): pg_roundtrip: client_addr=A server_addr=S round_trips=N ...
    while read -r label address rest; do
      address=${address#(}
      address=${address%):}
      [[ $rest =~ client_addr=([0-9.]+)\ server_addr=([0-9.]+)\ round_trips=([0-9]+) ]] ||
        fail "client $label did not report: $rest"
      [ "${BASH_REMATCH[1]}" = "$address" ] ||
        fail "client $label's namespace is $address, the server saw ${BASH_REMATCH[1]}"
      [ "${BASH_REMATCH[2]}" = "$server" ] || fail "client $label reached ${BASH_REMATCH[2]}"
      [ "${BASH_REMATCH[3]}" -gt 0 ] || fail "client $label made no round trip"
      [ "${address%.*}" = "${server%.*}" ] || fail "client $address outside the server's /24"
      seen_addresses[$address]=1
      reports=$((reports + 1))
    done < <(sed -n 's/^client \([0-9]*\.[0-9]*\) /\1 /p' "$output")
    [ "$reports" -eq 4 ] || fail "$reports reports, not 4"
    [ "${#seen_addresses[@]}" -eq 2 ] || fail "${#seen_addresses[@]} client addresses, not 2"
    # Each process connects once: the server's log has two from each client.
    for address in "${!seen_addresses[@]}"; do
      grep -qx "server saw 2 connections from $address" "$output" ||
        fail "the server's log does not have 2 connections from $address"
    done
    ;;
  failing_client)
    for command in 'exit 3' "trap '' TERM; while :; do sleep 0.2; done"; do
      run --clients 1 --per-client 2 --seconds 1 --client "$command"
      [ "$status" -eq 1 ] || fail "'$command': exit status $status, not 1"
      [ "$(grep -c FAILED "$output")" -eq 2 ] || fail "'$command': not both processes failed"
      check_nothing_left
    done
    ;;
  interrupted)
    set -m # the run gets a process group of its own, as at a terminal
    "$script" --prefix "$prefix" --clients 2 --per-client 2 --seconds 60 \
      --client "$roundtrip --uri {uri}" >"$output" 2>&1 &
    pid=$!
    set +m
    for _ in $(seq 100); do
      started=$(compgen -G "$run_folder/client-*.log" | wc -l)
      [ "$started" -lt 4 ] || break
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      [ "$status" -ne 77 ] || skip "no PostgreSQL server"
      fail "the run ended by itself (status $status)"
    fi
    [ -d "$run_folder/cluster" ] || fail "no cluster folder while the clients run"
    sleep 0.5
    kill -INT -- "-$pid" # Ctrl-C: the terminal signals the foreground group
    for _ in $(seq 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the run goes on 10 s after Ctrl-C"
    wait "$pid"
    status=$?
    [ "$status" -eq 130 ] || fail "exit status $status after Ctrl-C, not 130"
    ;;
  labdesk_client)
    # Stand-ins for labdesk: one that refuses the URI as labdesk without a
    # PostgreSQL store does, and one that takes it and reaches the server.
    fakes=$(mktemp -d)
    trap 'rm -f "$output"; rm -rf "$fakes"' EXIT
    # shellcheck disable=SC2016 # the stand-ins' own words
    printf '#!/bin/sh\necho "labdesk: $6: cannot open the database" >&2\nexit 2\n' >"$fakes/refusing"
    # shellcheck disable=SC2016
    printf '%s\n' '#!/bin/sh' '[ "$1 $2 $5" = "lookup sample --db" ] || exit 2' \
      'psql -XAtq "$6" -c "SELECT 1" >/dev/null && echo "result 7"' >"$fakes/taking"
    chmod +x "$fakes/refusing" "$fakes/taking"
    # Every --labdesk run makes its store with labstore first.
    [ -n "$labstore" ] || skip "no labstore to make the store with"
    store_maker=(--labstore "$labstore" --samples 500)
    run --clients 1 --per-client 1 --seconds 1 --labdesk "$fakes/refusing" "${store_maker[@]}"
    [ "$status" -eq 3 ] || fail "refused URI: exit status $status, not 3"
    grep -q "needs the PostgreSQL store backend" "$output" || fail "refused URI: no word of the backend"
    check_nothing_left
    run --clients 2 --per-client 1 --seconds 1 --labdesk "$fakes/taking" "${store_maker[@]}"
    [ "$status" -eq 0 ] || fail "taken URI: exit status $status, not 0"
    [ "$(grep -c '^server saw [1-9][0-9]* connections' "$output")" -eq 2 ] ||
      fail "taken URI: the server did not see both clients"
    if [ -n "$labdesk" ]; then
      check_nothing_left
      run --clients 2 --per-client 2 --seconds 3 --labdesk "$labdesk" "${store_maker[@]}"
      [ "$status" -eq 0 ] || fail "labdesk: exit status $status, not 0"
      grep -q "clients as postgresql://lab_desk@" "$output" || fail "labdesk: not as the desk role"
      # client C.P (ADDRESS): K lookups chose a sample, 0 did not; last: result N
      reports=$(grep -Ec '^client [0-9]+\.[0-9]+ \([0-9.]+\): [1-9][0-9]* lookups chose a sample, 0 did not; last: result [1-9][0-9]*$' "$output")
      [ "$reports" -eq 4 ] || fail "labdesk: $reports of 4 processes chose samples and nothing else"
      [ "$(grep -c '^server saw [1-9][0-9]* connections' "$output")" -eq 2 ] ||
        fail "labdesk: the server did not see both clients"
    fi
    ;;
  subnet_clash)
    # Routes of a network namespace made for this case, never the host's.
    command -v unshare >/dev/null || skip "no unshare"
    for row in "10.77.0.0/16 10.77.5.0/24" "10.79.3.128/25 10.79.3.0/24"; do
      route=${row% *}
      subnet=${row#* }
      # shellcheck disable=SC2016 # the inner shell's own arguments
      unshare -n bash -c 'ip link set lo up && ip route add "$1" dev lo && shift && exec "$@"' \
        _ "$route" "$script" --prefix "$prefix" --subnet "$subnet" >"$output" 2>&1
      status=$?
      [ "$status" -eq 2 ] || fail "--subnet $subnet beside $route: exit status $status, not 2"
      grep -q "overlaps the host's route $route" "$output" || fail "no word of the route $route"
      check_nothing_left
    done
    ;;
  *)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
check_nothing_left
echo "PASS ($case_name)"
