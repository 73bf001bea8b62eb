# What the end-to-end scripts share, sourced by each: a tmux server of the
# run's own, its clean-up, and checks that poll a pane until what a person
# would see is there, or time out.
#   tmux_harness NAME PROGRAM   (skips with 77 where tmux is missing)
# Afterwards: $work (removed on exit), tmux_, step, capture, cursor, show,
# fail, poll (for $timeout seconds), shows, lacks, finish; $failures counts.

tmux_harness() {
  local name=$1 program=$2
  if ! command -v tmux >/dev/null 2>&1; then
    echo "SKIP: tmux is not installed (Debian: apt-get install tmux); $program was not tried in a terminal"
    exit 77
  fi
  work=$(mktemp -d "${TMPDIR:-/tmp}/$name.XXXXXX")
  # A server of this run's own: parallel runs never see each other's panes.
  socket="$name-$$-$RANDOM"
  socket_path=""
  trap tmux_cleanup EXIT
  failures=0
  timeout=20
}

tmux_() { tmux -L "$socket" "$@"; }
tmux_cleanup() {
  tmux_ kill-server 2>/dev/null
  # tmux leaves the socket file behind in its folder.
  [ -n "$socket_path" ] && rm -f "$socket_path"
  rm -rf "$work"
}
# The socket's path, once the first session has started the server.
remember_socket() { [ -n "$socket_path" ] || socket_path=$(tmux_ display -p '#{socket_path}'); }

step() { echo "--- $*"; }
capture() { tmux_ capture-pane -p -t "$1"; }
cursor() { tmux_ display -p -t "$1" '#{cursor_y} #{cursor_x}'; }
# The pane as text, for a failure's report.
show() {
  echo "pane $1 (cursor $(cursor "$1")):"
  capture "$1" | sed 's/^/  | /'
}
fail() {
  echo "FAIL: $2"
  show "$1"
  failures=$((failures + 1))
}

# Polls until `condition ARGS...` holds, for up to $timeout seconds: long
# enough for a loaded machine, never a measure of speed.
poll() {
  local deadline=$((SECONDS + timeout))
  while ((SECONDS < deadline)); do
    "$@" && return 0
    sleep 0.05
  done
  "$@"
}
shows() { capture "$1" | grep -qE -- "$2"; }
lacks() { ! capture "$1" | grep -qE -- "$2"; }

# The verdict: exit 1 when any check failed.
finish() {
  if ((failures > 0)); then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
