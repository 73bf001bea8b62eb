#!/bin/sh
# labdesk of several builds, each linked another way (LABLOOKUP_STATIC_LINKING, cmake/ProgramLinking.cmake),
# measured side by side in one run with their rounds interleaved: start to
# painted list in an 80x25 tmux pane and the scripted lookup's wall time at
# 10^6 samples, the scripted lookup's peak RSS at 10^7 (GNU time), its instructions
# under callgrind, and the objects it maps and the loader's relocations.
# Builds nothing; the first shape is the base of every ratio.
#   bench/run_link_shapes.sh NAME=BUILD_DIR [NAME=BUILD_DIR...]
# Environment: LABLOOKUP_BENCH_CACHE (the demo stores demo-v3-seed1-N.db,
# made here by a given build's labstore when missing; default
# FIRST_BUILD/bench-cache), LINK_SHAPES_WORK (copies of the stores and the
# tmux set-up; default $TMPDIR/labdesk-link-shapes), ROUNDS (101),
# PANE_ROUNDS (41), RSS_ROUNDS (11), CALLGRIND_ROUNDS (3). Writes the rounds
# to WORK/rounds.csv and the table of medians [quartiles] to standard output.
# Run it under taskset: the tmux server and every labdesk inherit the cores.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ $# -ge 1 ] || { sed -n '2,16p' "$0" >&2; exit 2; }
first=${1#*=}
cache=${LABLOOKUP_BENCH_CACHE:-$first/bench-cache}
work=${LINK_SHAPES_WORK:-${TMPDIR:-/tmp}/labdesk-link-shapes}
mkdir -p "$cache" "$work"
# Missing stores are made by the labstore of the first build that has one
# where this tree builds it.
labstore=""
for shape in "$@"; do
  [ -n "$labstore" ] || [ ! -x "${shape#*=}/host/labstore/labstore" ] ||
    labstore=${shape#*=}/host/labstore/labstore
done
for n in 1000000 10000000; do
  store="$cache/demo-v3-seed1-$n.db"
  if [ ! -f "$store" ]; then
    [ -n "$labstore" ] || { echo "run_link_shapes.sh: no build has host/labstore/labstore to make $store" >&2; exit 2; }
    rm -f "$store.part"
    "$labstore" demo "$store.part" --seed 1 --samples "$n"
    mv "$store.part" "$store"
  fi
done
exec python3 "$here/link_shapes.py" --cache "$cache" --work "$work" --csv "$work/rounds.csv" \
  --rounds "${ROUNDS:-101}" --pane-rounds "${PANE_ROUNDS:-41}" --rss-rounds "${RSS_ROUNDS:-11}" \
  --callgrind-rounds "${CALLGRIND_ROUNDS:-3}" "$@"
