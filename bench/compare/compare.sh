#!/usr/bin/env bash
# labdesk's sample list beside dialog, whiptail and fzf on the same N records
# in a real 80x25 tmux pane: start to painted list, one PgDn, peak RSS; and
# printf of one line, measured the same way, as the floor of the pane itself.
# Writes results.csv and results.png beside this script. See README.md.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$here/../.." && pwd)
build=${BUILD:-$tree/build-compare}
sizes="1000 10000 100000 1000000"
tools="labdesk printf dialog whiptail fzf"
whiptail_max=100000
runs=3
timeout=60
work=${COMPARE_WORK:-${TMPDIR:-/tmp}/labdesk-compare}

usage() {
  cat <<EOF
usage: compare.sh [--build DIR] [--sizes "N ..."] [--with-10m] [--tools "T ..."]
                  [--whiptail-max N] [--runs N] [--timeout S] [--work DIR]
  --build DIR       the build with labdesk, labstore and the library ($build)
  --sizes "N ..."   record counts ($sizes)
  --with-10m        also 10000000, for labdesk only
  --tools "T ..."   of: $tools
  --whiptail-max N  whiptail only up to N records ($whiptail_max; it is very slow)
  --runs N          runs per tool and size, the median is kept ($runs)
  --timeout S       bound of one run in seconds, then recorded as a timeout ($timeout)
  --work DIR        where the demo stores and item files are kept ($work)
EOF
}

with_10m=0
while (($#)); do
  case $1 in
    --build) build=$2; shift ;;
    --sizes) sizes=$2; shift ;;
    --with-10m) with_10m=1 ;;
    --tools) tools=$2; shift ;;
    --whiptail-max) whiptail_max=$2; shift ;;
    --runs) runs=$2; shift ;;
    --timeout) timeout=$2; shift ;;
    --work) work=$2; shift ;;
    -h|--help) usage; exit 0 ;;
    *) echo "compare.sh: unknown argument $1" >&2; usage >&2; exit 2 ;;
  esac
  shift
done
((with_10m)) && sizes="$sizes 10000000"

labdesk=$build/host/labdesk/labdesk
labstore=$build/host/labstore/labstore
for program in "$labdesk" "$labstore"; do
  if [ ! -x "$program" ]; then
    echo "compare.sh: $program is not built; build it with:" >&2
    echo "  cmake -S $tree -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release" >&2
    echo "  cmake --build $build -j 4 --target labdesk labstore lablookup" >&2
    exit 2
  fi
done

# The peers, and gnuplot for the plot: installed when we may, else named.
declare -A package=([tmux]=tmux [dialog]=dialog [whiptail]=whiptail [fzf]=fzf [gnuplot]=gnuplot-nox)
missing=()
for command in tmux $tools gnuplot; do
  case $command in labdesk | printf) continue ;; esac
  command -v "$command" >/dev/null 2>&1 || missing+=("${package[$command]}")
done
if ((${#missing[@]})); then
  if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
    apt-get install -y "${missing[@]}" || { apt-get update && apt-get install -y "${missing[@]}"; }
  else
    echo "compare.sh: missing ${missing[*]}; install them (Debian: sudo apt-get install ${missing[*]})" >&2
    exit 2
  fi
fi

mkdir -p "$work"
socket="labdesk-compare-$$-$RANDOM"
tmux_() { tmux -L "$socket" "$@"; }
term=tmux-256color
infocmp "$term" >/dev/null 2>&1 || term=screen
cat >"$work/tmux.conf" <<EOF
set -s escape-time 0
set -g default-terminal $term
set -g status off
EOF
cleanup() { tmux_ kill-server 2>/dev/null || true; }
trap cleanup EXIT
# A session that outlives every run keeps the server up between them.
tmux_ -f "$work/tmux.conf" new-session -d -s keeper -x 80 -y 25 "sleep 100000"

# Nothing of the user's is read: no database or context from the environment.
unset LABDESK_DB LABDESK_CONTEXT LABDESK_TRACE
export XDG_DATA_HOME="$work/data"

csv=$here/results.csv
: >"$csv"
for n in $sizes; do
  folder=$work/n$n
  mkdir -p "$folder"
  db=$folder/demo.db
  # Made under another name first: a run cut short leaves no half store to reuse.
  if [ ! -f "$db" ]; then
    rm -f "$db.part"
    "$labstore" demo "$db.part" --samples "$n" >&2
    mv "$db.part" "$db"
  fi
  for tool in $tools; do
    if [ "$tool" != labdesk ] && [ "$tool" != printf ]; then
      ((n > 1000000)) && continue
      [ "$tool" = whiptail ] && ((n > whiptail_max)) && continue
      [ -f "$folder/items.txt" ] || python3 "$here/measure.py" items "$db" "$folder"
    fi
    echo "== $tool n=$n" >&2
    python3 "$here/measure.py" run --tool "$tool" --n "$n" --folder "$folder" --db "$db" \
      --labdesk "$labdesk" --socket "$socket" --csv "$csv" --timeout "$timeout" --runs "$runs"
  done
done

column -s, -t "$csv" 2>/dev/null || cat "$csv"
gnuplot -e "csv='$csv'; png='$here/results.png'" "$here/plot.gnuplot"
echo "wrote $csv and $here/results.png" >&2
