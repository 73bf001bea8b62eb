#!/bin/sh
# Runs the lookup benchmarks one store size per process, so that each size's
# peak memory is its own, after making the stores (in a process of their
# own) into the cache folder; then PgDn against its floor at every size in
# one process (pgdn_ratio_bench), with the patient sample lookups, and the
# same sample lookups on a PostgreSQL server in the same rounds: a throwaway
# cluster this script starts on TCP loopback (and stops on its exit), one
# demo database a size filled by labstore, each PgDn's statements counted
# from the server's log.
#   bench/run_lookup_bench.sh BUILD_DIR [SIZES...]     default sizes: 10000 100000 1000000
# Set LABLOOKUP_BENCH_CACHE to keep the stores elsewhere than BUILD_DIR/bench-cache,
# LABLOOKUP_BENCH_POSTGRESQL=0 to leave the server out (it is left out, with
# a word, where there is no PostgreSQL server). Run it under taskset: the
# server inherits the cores.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: run_lookup_bench.sh BUILD_DIR [SIZES...]}
shift
sizes=${*:-10000 100000 1000000}
cache=${LABLOOKUP_BENCH_CACHE:-$build/bench-cache}
mkdir -p "$cache"
for n in $sizes; do
  store="$cache/demo-v3-seed1-$n.db"
  [ -f "$store" ] || "$build/host/labstore/labstore" demo "$store" --seed 1 --samples "$n"
done
export LABLOOKUP_BENCH_CACHE="$cache"
case " $sizes " in *" 10000000 "*) export LABLOOKUP_BENCH_HUGE=1 ;; esac
for n in $sizes; do
  "$build/bench/lookup_bench" --benchmark_filter="/$n\$"
done
# The cases without a store size (patient samples, result records).
"$build/bench/lookup_bench" --benchmark_filter='PatientSample|ModifyResultRecord'

# The server's stores, made for this run only.
server=""
if [ "${LABLOOKUP_BENCH_POSTGRESQL:-1}" != 0 ]; then
  if sh "$here/../scripts/pg-throwaway" available >/dev/null; then
    cluster=${TMPDIR:-/tmp}/lablookup-bench-pg-$$
    trap 'sh "$here/../scripts/pg-throwaway" stop "$cluster"' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    server=$(sh "$here/../scripts/pg-throwaway" start "$cluster" \
      --listen 127.0.0.1 --allow 127.0.0.1/32 | tail -n 1)
    server=${server%/postgres}
    for n in $sizes; do
      psql -XAtq "$server/postgres" -c "CREATE DATABASE demo_v3_seed1_$n"
      "$build/host/labstore/labstore" demo "$server/demo_v3_seed1_$n" --seed 1 --samples "$n"
    done
  else
    echo "run_lookup_bench: no PostgreSQL server here: SQLite alone" >&2
  fi
fi

# The ratios, each taken within one round of one process.
# shellcheck disable=SC2086 # the sizes are separate arguments
"$build/bench/pgdn_ratio_bench" --patients \
  ${server:+--postgresql="$server/postgres" --pg-log="$cluster/server.log"} $sizes
