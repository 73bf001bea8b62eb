#!/bin/sh
# Write fairness under many terminals: for each N, N labdesk terminals choose
# samples back to back for DURATION seconds while an ordinary writer commits
# one sample with its procedures RATE times a second, on a demo database on a
# disk; each line gives the writer's commits of those planned, its failures,
# its commit latency p50/p99 and the WAL file's peak. Runs on any number of
# cores.
#   bench/run_fair_writes.sh BUILD_DIR [N...]        default N: 8 16 32
# RATE (default 500) and DURATION (default 10) come from the environment;
# LABDESK names another labdesk (an older build, to compare).
set -eu
build=${1:?usage: run_fair_writes.sh BUILD_DIR [N...]}
shift
terminals=${*:-8 16 32}
for n in $terminals; do
  "$build/bench/fair_writes_bench" --terminals "$n" --rate "${RATE:-500}" \
    --seconds "${DURATION:-10}" ${LABDESK:+--labdesk "$LABDESK"}
done
