#!/bin/sh
# Many terminals on one store, with and without a writer: for each N, N labdesk
# terminals choose samples back to back for DURATION seconds, alone and then
# beside a writer committing RATE samples a second in small transactions, each
# row on a fresh copy of one demo store of SAMPLES samples (made once into the
# cache folder), on a disk. With BACKENDS "sqlite postgresql" (the default
# where there is a PostgreSQL server) each N runs on the SQLite file and then
# on a PostgreSQL server: a throwaway cluster this script starts on TCP
# loopback (and stops on its exit), every commit flushed as a server keeps
# it (fsync and synchronous_commit on), its demo database filled by labstore
# and copied for every row. One table (and CSV) for all rows of the run, with
# the with-writer ÷ without ratios; run under taskset like every timing (the
# server inherits the cores).
#   bench/run_concurrency_bench.sh BUILD_DIR [N...]      default N: 8 32 128
# RATE (500), DURATION (10), SAMPLES (1000000), BACKENDS and CSV
# (BUILD_DIR/concurrency.csv) come from the environment; LABDESK names another
# labdesk (an older build, to compare). Set LABLOOKUP_BENCH_CACHE to keep the
# store elsewhere than BUILD_DIR/bench-cache.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
pg_throwaway=$here/../scripts/pg-throwaway
build=${1:?usage: run_concurrency_bench.sh BUILD_DIR [N...]}
shift
terminals=$(echo "${*:-8 32 128}" | tr ' ' ',')
samples=${SAMPLES:-1000000}
if [ -z "${BACKENDS:-}" ]; then
  BACKENDS=sqlite
  if sh "$pg_throwaway" available >/dev/null; then
    BACKENDS="sqlite postgresql"
  else
    echo "run_concurrency_bench: no PostgreSQL server here: SQLite alone" >&2
  fi
fi
cache=${LABLOOKUP_BENCH_CACHE:-$build/bench-cache}
mkdir -p "$cache"

stores=""
for backend in $BACKENDS; do
  case $backend in
    sqlite)
      store="$cache/demo-v3-seed1-$samples.db"
      [ -f "$store" ] || "$build/host/labstore/labstore" demo "$store" --seed 1 --samples "$samples"
      stores="$stores --store $store"
      ;;
    postgresql)
      cluster=${TMPDIR:-/tmp}/lablookup-concurrency-pg-$$
      trap 'sh "$pg_throwaway" stop "$cluster"' EXIT
      trap 'exit 130' INT
      trap 'exit 143' TERM
      server=$(sh "$pg_throwaway" start "$cluster" --listen 127.0.0.1 --allow 127.0.0.1/32 |
        tail -n 1)
      server=${server%/postgres}
      # Room for every terminal's connection, and commits that wait for the
      # disk as SQLite's do; both take a restart.
      psql -XAtq "$server/postgres" -c "ALTER SYSTEM SET max_connections = 400" \
        -c "ALTER SYSTEM SET fsync = on" -c "ALTER SYSTEM SET synchronous_commit = on" \
        -c "ALTER SYSTEM SET full_page_writes = on"
      bindir=$(sh "$pg_throwaway" available)
      if [ "$(id -u)" -eq 0 ]; then
        (cd "$cluster" && runuser -u nobody -- "$bindir/pg_ctl" -D "$cluster/data" \
          -l "$cluster/server.log" -w -t 60 restart >/dev/null)
      else
        "$bindir/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 60 restart >/dev/null
      fi
      psql -XAtq "$server/postgres" -c "CREATE DATABASE demo_v3_seed1_$samples"
      "$build/host/labstore/labstore" demo "$server/demo_v3_seed1_$samples" --seed 1 \
        --samples "$samples"
      stores="$stores --store $server/demo_v3_seed1_$samples"
      ;;
    *)
      echo "run_concurrency_bench: unknown backend $backend (sqlite, postgresql)" >&2
      exit 2
      ;;
  esac
done
# shellcheck disable=SC2086 # each store is an option and its value
"$build/bench/concurrency_bench" $stores --terminals "$terminals" \
  --rate "${RATE:-500}" --seconds "${DURATION:-10}" --csv "${CSV:-$build/concurrency.csv}" \
  ${LABDESK:+--labdesk "$LABDESK"}
