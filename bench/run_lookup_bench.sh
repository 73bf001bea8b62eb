#!/bin/sh
# Runs the lookup benchmarks one store size per process, so that each size's
# peak memory is its own, after making the stores (in a process of their
# own) into the cache folder; then PgDn against its floor at every size in
# one process (pgdn_ratio_bench), with the patient sample lookups.
#   bench/run_lookup_bench.sh BUILD_DIR [SIZES...]     default sizes: 10000 100000 1000000
# Set LABLOOKUP_BENCH_CACHE to keep the stores elsewhere than BUILD_DIR/bench-cache.
set -eu
build=${1:?usage: run_lookup_bench.sh BUILD_DIR [SIZES...]}
shift
sizes=${*:-10000 100000 1000000}
cache=${LABLOOKUP_BENCH_CACHE:-$build/bench-cache}
mkdir -p "$cache"
for n in $sizes; do
  store="$cache/demo-v3-seed1-$n.db"
  [ -f "$store" ] || "$build/host/store/labstore" demo "$store" --seed 1 --samples "$n"
done
export LABLOOKUP_BENCH_CACHE="$cache"
case " $sizes " in *" 10000000 "*) export LABLOOKUP_BENCH_HUGE=1 ;; esac
for n in $sizes; do
  "$build/bench/lookup_bench" --benchmark_filter="/$n\$"
done
# The cases without a store size (patient samples, result records).
"$build/bench/lookup_bench" --benchmark_filter='PatientSample|ModifyResultRecord'
# The ratios, each taken within one round of one process.
# shellcheck disable=SC2086 # the sizes are separate arguments
"$build/bench/pgdn_ratio_bench" --patients $sizes
