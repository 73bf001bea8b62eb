#!/bin/sh
# Many terminals on one store, with and without a writer: for each N, N labdesk
# terminals choose samples back to back for DURATION seconds, alone and then
# beside a writer committing RATE samples a second in small transactions, each
# row on a fresh copy of one demo store of SAMPLES samples (made once into the
# cache folder), on a disk. One table (and CSV) for all rows of the run, with
# the with-writer ÷ without ratios; run under taskset like every timing.
#   bench/run_concurrency_bench.sh BUILD_DIR [N...]      default N: 8 32 128
# RATE (500), DURATION (10), SAMPLES (1000000) and CSV (BUILD_DIR/concurrency.csv)
# come from the environment; LABDESK names another labdesk (an older build, to
# compare). Set LABLOOKUP_BENCH_CACHE to keep the store elsewhere than
# BUILD_DIR/bench-cache.
set -eu
build=${1:?usage: run_concurrency_bench.sh BUILD_DIR [N...]}
shift
terminals=$(echo "${*:-8 32 128}" | tr ' ' ',')
samples=${SAMPLES:-1000000}
cache=${LABLOOKUP_BENCH_CACHE:-$build/bench-cache}
mkdir -p "$cache"
store="$cache/demo-v3-seed1-$samples.db"
[ -f "$store" ] || "$build/host/store/labstore" demo "$store" --seed 1 --samples "$samples"
"$build/bench/concurrency_bench" --store "$store" --terminals "$terminals" \
  --rate "${RATE:-500}" --seconds "${DURATION:-10}" --csv "${CSV:-$build/concurrency.csv}" \
  ${LABDESK:+--labdesk "$LABDESK"}
