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

. "$(dirname "$0")/tmux_harness.sh"
tmux_harness labstore-e2e labstore

cat >"$work/tmux.conf" <<EOF
set -s escape-time 0
set -g status off
set -g remain-on-exit on
EOF

# A fill on a loaded 2-core machine takes its time.
timeout=60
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
remember_socket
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

finish
