#!/usr/bin/env bash
# labstore's progress line in a real terminal: tmux runs a shell in an 80x25
# pane, labstore demo draws its line there while it fills, and the line is
# gone when the final line comes, or when Ctrl-C stops it, which leaves the
# prompt at the start of its line and no half-made file. Every check polls
# capture-pane until what a person would see is there, or times out.
# Exit 0 passed, 1 failed, 77 skipped (no tmux).
#   labstore_e2e.sh LABSTORE
set -u

labstore=$1

if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (Debian: apt-get install tmux); labstore was not tried in a terminal"
  exit 77
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/labstore-e2e.XXXXXX")
# A server of this run's own: parallel runs never see each other's panes.
socket="labstore-e2e-$$-$RANDOM"
tmux_() { tmux -L "$socket" "$@"; }
socket_path=""
cleanup() {
  tmux_ kill-server 2>/dev/null
  [ -n "$socket_path" ] && rm -f "$socket_path"
  rm -rf "$work"
}
trap cleanup EXIT

cat >"$work/tmux.conf" <<EOF
set -s escape-time 0
set -g status off
set -g remain-on-exit on
EOF

failures=0
step() { echo "--- $*"; }
capture() { tmux_ capture-pane -p -t "$1"; }
cursor() { tmux_ display -p -t "$1" '#{cursor_y} #{cursor_x}'; }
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
timeout=60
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
# The row the cursor is on.
cursor_row_text() { capture "$1" | sed -n "$(($(tmux_ display -p -t "$1" '#{cursor_y}') + 1))p"; }
# The shell's prompt alone on the cursor's row, the cursor just after it.
at_prompt() {
  [ "$(cursor_row_text "$1" | sed 's/ *$//')" = '$' ] &&
    [ "$(tmux_ display -p -t "$1" '#{cursor_x}')" = 2 ]
}

# A stage's name, a percentage and a bar, "N of TOTAL": the progress line.
progress_line='^(patients|samples|visits) +[0-9]+% \[[#-]+\] +[0-9,]+ of [0-9,]+'

# A shell of its own, with a prompt the checks know, in the pane.
tmux_ -f "$work/tmux.conf" new-session -d -s shell -x 80 -y 25 \
  "env -i PATH='$PATH' HOME='$work' TERM=screen PS1='$ ' bash --norc --noprofile"
socket_path=$(tmux_ display -p '#{socket_path}')
poll at_prompt shell || fail shell "the shell's prompt"
run() { tmux_ send-keys -t shell -l "$1" && tmux_ send-keys -t shell Enter; }

# Enough samples that the fill runs some seconds past the line's first
# second on any machine; CI's two cores take longer, which only helps.
step "a fill shows its progress line, then its final line alone"
run "'$labstore' demo '$work/filled.db' --samples 400000"
poll shows shell "$progress_line" || fail shell "no progress line while filling"
poll shows shell "filled.db: [0-9]+ patients, 400000 samples" || fail shell "the final line"
lacks shell "$progress_line" || fail shell "the progress line stayed after the final line"
lacks shell "%" || fail shell "part of the progress line stayed"
poll at_prompt shell || fail shell "the prompt after the fill"
[ -f "$work/filled.db" ] || fail shell "no filled.db"

step "Ctrl-C during a fill: a clean line, the prompt at its start, no half-made file"
run "clear"
poll at_prompt shell || fail shell "the prompt after clear"
run "'$labstore' demo '$work/cut.db' --samples 5000000"
poll shows shell "^samples +[0-9]+%" || fail shell "no progress line while filling samples"
tmux_ send-keys -t shell C-c
poll at_prompt shell || fail shell "the prompt at column 0 after Ctrl-C"
lacks shell "%" || fail shell "the progress line stayed after Ctrl-C"
lacks shell '\^C.*[^ ]|[^ ].*\^C' || fail shell "the progress line's debris beside ^C"
run 'echo "status $?"; ls -A "$(dirname '"'$work/cut.db'"')" | grep -c cut'
poll shows shell '^status 130$' || fail shell "labstore did not end by SIGINT"
poll shows shell '^0$' || fail shell "a file or temporary of cut.db is left"

if ((failures > 0)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
