#!/bin/sh
# A fresh process's first lookup against a warm one (cold_start_bench), over
# the cached demo store of each size: the store is made first, by labstore in
# a process of its own, so that no round pays for it.
#   bench/run_cold_start.sh BUILD_DIR [ROUNDS [SIZES...]]   default: 31 rounds, 1000000
# Set LABLOOKUP_BENCH_CACHE to keep the stores elsewhere than BUILD_DIR/bench-cache.
set -eu
build=${1:?usage: run_cold_start.sh BUILD_DIR [ROUNDS [SIZES...]]}
rounds=${2:-31}
[ $# -ge 2 ] && shift 2 || shift $#
sizes=${*:-1000000}
cache=${LABLOOKUP_BENCH_CACHE:-$build/bench-cache}
mkdir -p "$cache"
for n in $sizes; do
  store="$cache/demo-v3-seed1-$n.db"
  [ -f "$store" ] || "$build/host/labstore/labstore" demo "$store" --seed 1 --samples "$n"
  "$build/bench/cold_start_bench" --db "$store" --rounds "$rounds"
done
