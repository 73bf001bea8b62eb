#!/usr/bin/env bash
# labdesk end to end in a real terminal: tmux runs it in 80x25 panes on a small
# demo database, and every check polls capture-pane until what a person would
# see is there, or times out. Exit 0 passed, 1 failed, 77 skipped (no tmux).
#   labdesk_e2e.sh LABDESK LABSTORE
set -u

labdesk=$1
labstore=$2

. "$(dirname "$0")/tmux_harness.sh"
tmux_harness labdesk-e2e labdesk

# Nothing of the user's is read or written, and no context leaks in.
export XDG_DATA_HOME="$work/data"
unset LABDESK_DB LABDESK_CONTEXT LABDESK_TRACE

term=tmux-256color
infocmp "$term" >/dev/null 2>&1 || term=screen
cat >"$work/tmux.conf" <<EOF
set -s escape-time 0
set -g default-terminal $term
set -g status off
set -g remain-on-exit on
EOF

# A frame's corner: the terminal speaks UTF-8, so frames are line drawings.
corner='[└+]'

# One row of the pane, counted from 0.
row() { capture "$1" | sed -n "$(($2 + 1))p"; }
cursor_row() { tmux_ display -p -t "$1" '#{cursor_y}'; }
keys() { tmux_ send-keys -t "$@"; }

row_is() { row "$1" "$2" | grep -qE -- "$3"; }
cursor_on() { [ "$(cursor_row "$1")" = "$2" ]; }
# The line the shell prints when labdesk has ended, which may have scrolled
# into the pane's history.
ended_with() { tmux_ capture-pane -p -S -100 -t "$1" | grep -qx "labdesk exit status $2"; }
height_is() { [ "$(tmux_ display -p -t "$1" '#{pane_height}')" = "$2" ]; }

expect() { # pane regex what
  poll shows "$1" "$2" || fail "$1" "$3: /$2/ did not appear"
}
expect_gone() {
  poll lacks "$1" "$2" || fail "$1" "$3: /$2/ did not go"
}

# Empties the current field of the form: End, then one Backspace a character.
clear_field() {
  keys "$1" End
  for _ in $(seq 40); do keys "$1" BSpace; done
}

start() { # pane, labdesk's arguments...; $pane_env, if set, goes before the command; the working context is $context
  local pane=$1
  shift
  local command="${pane_env:-}LANG=C.UTF-8 LC_ALL= TERM=$term '$labdesk' --db '${db:-$work/lab.db}' --context ${context:-1A2B3C4D}"
  for argument in "$@"; do command+=" '$argument'"; done
  # The shell says how labdesk ended, on the terminal it leaves behind.
  tmux_ -f "$work/tmux.conf" new-session -d -s "$pane" -x 80 -y 25 \
    "$command; echo \"labdesk exit status \$?\""
  remember_socket
}

step "a small demo database"
"$labstore" demo "$work/lab.db" --samples 500 --seed 1 >/dev/null || exit 1

# labdesk without --db, on the demo database in $XDG_DATA_HOME. The pane's
# command waits for the file "go" (made once the pane's output is recorded
# into $work/PANE.out), so that what labdesk drew, however briefly, can be
# read afterwards without racing it. The pane lives on after labdesk, for a
# dead pane's cursor is tmux's, not what labdesk left.
start_on_demo() { # pane; $pane_env, if set, goes before the command
  local pane=$1
  rm -f "$work/go"
  tmux_ -f "$work/tmux.conf" new-session -d -s "$pane" -x 80 -y 25 \
    "while [ ! -e '$work/go' ]; do sleep 0.05; done; ${pane_env:-}LANG=C.UTF-8 LC_ALL= TERM=$term '$labdesk' --context 1A2B3C4D; echo \"labdesk exit status \$?\"; exec sleep 600"
  remember_socket
  tmux_ pipe-pane -o -t "$pane" "cat >>'$work/$pane.out'"
  touch "$work/go"
}
demo_db="$XDG_DATA_HOME/labdesk/demo.db"
pane_flag() { tmux_ display -p -t "$1" "#{$2}"; }

# Big enough to take many seconds (the test-only count), and stopped midway.
step "Ctrl-C while the demo database is made gives the terminal back and leaves no database"
pane_env="LABDESK_TEST_ONLY_DEMO_SAMPLES=10000000 " start_on_demo interrupted
poll row_is interrupted 1 "^ (Making the demo database: .*/labdesk/demo\.db|[a-z]+ )" ||
  fail interrupted "the message line does not tell the making"
expect interrupted "Database  .*/labdesk/demo\.db" "the database line before the login"
lacks interrupted "< Technician login >" || fail interrupted "the login came before the database"
# After its first second, the making's progress line in the notice's place.
poll row_is interrupted 1 "^ (patients|samples|visits) +[0-9]+% \[[#-]+\] +[0-9,]+ of [0-9,]+ " ||
  fail interrupted "no progress line on the message line"
keys interrupted C-c
poll ended_with interrupted '[1-9][0-9]*' || fail interrupted "labdesk did not end on Ctrl-C, with a failure"
[ "$(pane_flag interrupted alternate_on)" = 0 ] || fail interrupted "the terminal is left on the alternate screen"
[ "$(pane_flag interrupted cursor_flag)" = 1 ] || fail interrupted "the cursor is left hidden"
[ "$(pane_flag interrupted mouse_any_flag)" = 0 ] || fail interrupted "mouse reporting is left on"
# Neither the database nor the temporary it was built in.
[ -z "$(ls -A "$XDG_DATA_HOME/labdesk")" ] ||
  fail interrupted "the interrupted making left files: $(ls -A "$XDG_DATA_HOME/labdesk")"

step "the first run makes the demo database, saying so on the message line"
start_on_demo first
expect first "< Technician login >" "the login"
poll row_is first 1 "^ Demo database made: $demo_db$" || fail first "the message line does not say the database was made"
# Drawn before the making began, however short it was.
grep -aq "Making the demo database: $demo_db " "$work/first.out" ||
  fail first "the message line did not say the making first"
keys first F10
poll ended_with first 0 || fail first "labdesk did not end with status 0"
[ "$(ls -A "$XDG_DATA_HOME/labdesk")" = demo.db ] ||
  fail first "the folder holds more than the demo database: $(ls -A "$XDG_DATA_HOME/labdesk")"

# Back to version 1 as the unit test takes it back; the sqlite3 shell does it.
if command -v sqlite3 >/dev/null 2>&1; then
  step "a demo database of an earlier version is upgraded, saying so on the message line"
  sqlite3 "$demo_db" "DROP TABLE owner_switch; DROP INDEX sample_of_patient_newest;
    DROP INDEX patient_name_order;
    ALTER TABLE patient DROP COLUMN name_order; CREATE INDEX patient_name_order ON patient
    (last_name, first_name, middle_initial, pid); PRAGMA user_version = 1;" ||
    fail first "the sqlite3 shell could not take the demo database back to version 1"
  start_on_demo upgraded
  expect upgraded "< Technician login >" "the login"
  # The message line's 80 columns may cut the path.
  poll row_is upgraded 1 "^ Demo database upgraded to version [0-9]+: /" ||
    fail upgraded "the message line does not say the database was upgraded"
  grep -aq "Upgrading the demo database: $demo_db " "$work/upgraded.out" ||
    fail upgraded "the message line did not say the upgrade first"
  keys upgraded F10
  poll ended_with upgraded 0 || fail upgraded "labdesk did not end with status 0"
fi

step "the form comes up"
start desk --tech AMS1
expect desk "< Lab desk >" "the form"
expect desk "AMS1 Anna M. Schulz: sees all procedures" "the technician in the header"
expect desk "F2 list +Enter find.*F10 quit +Esc\+digit = F-key" "the help line"
poll cursor_on desk 4 || fail desk "the cursor is not on the Sample ID field"

step "sample lookup: open it, PgDn, Down, Enter"
keys desk F2
expect desk "< Select Sample >" "the sample list's title"
before_page=$(capture desk)
keys desk PgDn
changed() { [ "$(capture desk)" != "$before_page" ]; }
poll changed || fail desk "PgDn changed nothing"
top=$(cursor_row desk)
keys desk Down
poll cursor_on desk $((top + 1)) || fail desk "Down did not move the cursor line from row $top"
current=$(row desk $((top + 1)) | grep -oE 'S[0-9]{9}' | head -1)
# The cursor line is painted in the list's current-line colour: its ID comes
# right after a change of colour; on the line it left, the ID does not.
coloured_id=$'\e''\[[0-9;]*m ?S[0-9]{9}'
tmux_ capture-pane -e -p -t desk | sed -n "$((top + 2))p" | grep -qE "$coloured_id" &&
  ! tmux_ capture-pane -e -p -t desk | sed -n "$((top + 1))p" | grep -qE "$coloured_id" ||
  fail desk "the moved cursor line does not stand out"
[ -n "$current" ] || fail desk "no sample ID on the cursor line"
keys desk Enter
expect_gone desk "< Select Sample >" "the list closes"
expect desk "Sample ID +\[$current" "the chosen ID in the form"
expect desk "^ Sample $current chosen: patient [0-9]{8} " "the message line names the sample and its patient"
expect desk "Sample +$current" "the sample's line"

step "an unknown escape sequence is swallowed whole"
clear_field desk
keys desk -H 1b 5b 39 39 7e
keys desk -l "S19"
expect desk "Sample ID +\[S19 " "typing after the sequence"
lacks desk "99~" || fail desk "the tail of the sequence arrived as typing"

step "patient lookup by name"
keys desk Down Down
clear_field desk
keys desk -l "lindqvist"
keys desk Enter
expect desk "< Select Patient >" "the patient list"
expect desk "00000003 Lindqvist, Ingrid M" "Lindqvist in the list"
keys desk Enter
expect_gone desk "< Select Patient >" "the list closes"
expect desk "PID +\[00000003 " "the patient's PID in the form"
expect desk "Patient name +\[Lindqvist, Ingrid M\." "the patient's name in the form"

step "a lookup's message on the prompt line"
clear_field desk
keys desk -l "abernathy"
keys desk Enter
expect desk "< Select Patient >" "the patient list"
keys desk Enter
expect desk "PID +\[00000001 " "Abernathy chosen"
keys desk Down
keys desk F2
poll row_is desk 1 "No samples for patient" ||
  fail desk "the patient sample lookup's message is not on the message line"

# The list's cursor line holds a sample ID, in the current line's colour.
cursor_line_is() { row "$1" "$(cursor_row "$1")" | grep -qE -- "$2"; }
cursor_line_has_id() { cursor_line_is "$1" 'S[0-9]{9}'; }
cursor_line_highlighted() {
  tmux_ capture-pane -e -p -t "$1" | sed -n "$(($(cursor_row "$1") + 1))p" | grep -qE "$coloured_id"
}

step "a resize while a pick list is open"
keys desk Up Up Up F2
expect desk "< Select Sample >" "the sample list"
tmux_ resize-window -t desk -x 50 -y 12
poll height_is desk 12 || fail desk "the pane did not shrink"
# The view follows the list's cursor line, wherever the list opened.
poll cursor_line_highlighted desk || fail desk "the list's cursor line is not in the small pane"
tmux_ resize-window -t desk -x 80 -y 1
poll height_is desk 1 || fail desk "the pane did not shrink to one row"
expect desk "S[0-9]{9}" "one row shows the list's cursor line"
tmux_ resize-window -t desk -x 80 -y 25
poll height_is desk 25 || fail desk "the pane did not grow back"
expect desk "< Select Sample >" "the list is there again"
# The help line, kept over the list's bottom frame, names the list's keys.
poll row_is desk 24 "^Up Down PgUp PgDn Home End.*Esc leave" ||
  fail desk "the list's keys are not whole on the help line over the list"
line=$(cursor_row desk)
keys desk Up
poll cursor_on desk $((line - 1)) || fail desk "the list no longer answers keys"
keys desk Escape
expect_gone desk "< Select Sample >" "Escape leaves the list"

step "terminals smaller and larger than the desk"
# Smaller: the view follows the cursor; the message line stays at the top
# and the help line at the bottom.
tmux_ resize-window -t desk -x 40 -y 10
poll height_is desk 10 || fail desk "the pane did not shrink to 40x10"
keys desk F2
poll cursor_line_highlighted desk || fail desk "the sample list's cursor line is not in the pane at 40x10"
for _ in $(seq 15); do keys desk Down; done
expect_gone desk "labdesk" "the header scrolled away"
poll cursor_line_highlighted desk || fail desk "the highlighted line is not in the pane at 40x10"
cursor_line_has_id desk || fail desk "no sample ID on the cursor line at 40x10"
row_is desk 0 "^ *$" || fail desk "the (empty) message line is not at the top"
row_is desk 9 "^Up Down PgUp" || fail desk "the list's help line is not at the bottom"
line=$(cursor_row desk)
id=$(row desk "$line" | grep -oE 'S[0-9]{9}')
keys desk Up
poll cursor_on desk $((line - 1)) || fail desk "Up did not move the cursor line at 40x10"
# Back down, and once more at the pane's bottom: the view scrolls, the row stays.
keys desk Down Down
scrolled_on() { cursor_on desk "$line" && row_is desk "$line" "S[0-9]{9}" && ! row_is desk "$line" "$id"; }
poll scrolled_on || fail desk "Down at the pane's bottom did not bring the next sample onto row $line"
keys desk Escape
poll cursor_line_is desk "Sample ID" || fail desk "Escape did not go back to the form at 40x10"
poll row_is desk 0 "Nothing chosen" || fail desk "the message line is not at the top at 40x10"
tmux_ resize-window -t desk -x 80 -y 1
poll height_is desk 1 || fail desk "the pane did not shrink to 80x1"
expect desk "Sample ID +\[" "one row shows the cursor's line of the form"
keys desk F2
expect desk "S[0-9]{9}" "one row shows the list's cursor line"
keys desk Escape
expect desk "Sample ID +\[" "the form's line again"
# Larger: the desk centred, blank around it.
tmux_ resize-window -t desk -x 132 -y 50
poll height_is desk 50 || fail desk "the pane did not grow to 132x50"
poll row_is desk 12 "^ {26} labdesk   AMS1" || fail desk "the header is not at row 12, column 26"
row_is desk 11 "^ *$" || fail desk "the row above the desk is not blank"
row_is desk 36 "^ {26}F2 list +Enter find" || fail desk "the help line is not centred"
poll cursor_on desk 16 || fail desk "the cursor is not on the centred Sample ID field"
tmux_ resize-window -t desk -x 80 -y 25
poll height_is desk 25 || fail desk "the pane did not go back to 80x25"
poll cursor_on desk 4 || fail desk "the cursor is not back on the Sample ID field"

step "F10 quits with status 0"
keys desk F10
poll ended_with desk 0 || fail desk "labdesk did not end with status 0"

step "a terminal that cannot move its cursor is refused"
tmux_ -f "$work/tmux.conf" new-session -d -s dumb -x 80 -y 25 \
  "LANG=C.UTF-8 TERM=dumb '$labdesk' --db '$work/lab.db' --tech AMS1; echo \"labdesk exit status \$?\""
poll ended_with dumb 2 || fail dumb "labdesk did not end with status 2"
# The pane's note that it is dead may push the first line into the history.
printed() { tmux_ capture-pane -p -S -100 -t "$1" | grep -qE -- "$2"; }
for said in "^labdesk: TERM=dumb is a terminal without cursor addressing" "such as xterm" \
  "use 'labdesk lookup KIND'"; do
  printed dumb "$said" || fail dumb "the refusal does not say /$said/"
done

# The mouse, as a terminal reports it: the SGR form (ESC [ < b ; x ; y M)
# where the pane's terminfo asks for it (kmous=\E[<), else the older one
# (ESC [ M and three bytes, each 32 more than the button and the column and
# row from 1). send-keys -H hands the bytes to labdesk as they are, whether
# tmux has mouse on or not.
if infocmp -x "$term" 2>/dev/null | grep -q 'kmous=\\E\[<'; then sgr_mouse=1; else sgr_mouse=0; fi
send_bytes() { keys "$1" -H $(printf '%s' "$2" | od -An -tx1); }
mouse_report() { # pane button row col (from 0): pressed, and released for button 0
  if ((sgr_mouse)); then
    local at="$2;$(($4 + 1));$(($3 + 1))"
    send_bytes "$1" $'\e'"[<${at}M"
    [ "$2" = 0 ] && send_bytes "$1" $'\e'"[<${at}m"
  else
    local at
    at=$(printf '%x %x' $((33 + $4)) $((33 + $3)))
    keys "$1" -H 1b 5b 4d "$(printf '%x' $((32 + $2)))" $at
    [ "$2" = 0 ] && keys "$1" -H 1b 5b 4d 23 $at
  fi
  return 0
}
click() { mouse_report "$1" 0 "$2" "$3"; }
wheel() { # pane up|down notches, turned over the middle of the screen
  local button=65
  [ "$2" = up ] && button=64
  for _ in $(seq "$3"); do mouse_report "$1" $button 12 40; done
}
first_id() { row "$1" 4 | grep -oE 'S[0-9]{9}' | head -1; }
ids_past() { [ "$(first_id "$1")" \> "$2" ]; }
ids_before() { [ "$(first_id "$1")" \< "$2" ]; }
cursor_at() { [ "$(cursor "$1")" = "$2" ]; }

step "the mouse: the wheel scrolls a sample list through the store"
start mouse --tech AMS1
expect mouse "< Lab desk >" "the form"
[ "$(tmux_ display -p -t mouse '#{mouse_any_flag}')" = 1 ] ||
  fail mouse "labdesk did not ask the terminal for mouse reports"
keys mouse F2
expect mouse "< Select Sample >" "the sample list"
top=$(first_id mouse)
wheel mouse down 10
poll ids_past mouse "$top" || fail mouse "the wheel did not scroll the list down past $top"
# The list may still be taking the notches: the first ID once it holds still.
scrolled=$(first_id mouse)
settled() {
  sleep 0.3
  local now
  now=$(first_id mouse)
  [ "$now" = "$scrolled" ] && return 0
  scrolled=$now
  return 1
}
poll settled || fail mouse "the list did not come to rest after the wheel"
wheel mouse up 10
poll ids_before mouse "$scrolled" || fail mouse "the wheel did not scroll the list back up"

step "the mouse: a click moves the highlight, a click on it chooses it"
target=9
[ "$(cursor_row mouse)" = "$target" ] && target=12
click mouse "$target" 30
poll cursor_on mouse "$target" || fail mouse "a click on row $target did not move the cursor line there"
clicked=$(row mouse "$target" | grep -oE 'S[0-9]{9}' | head -1)
[ -n "$clicked" ] || fail mouse "no sample ID on the clicked line"
click mouse "$target" 30
expect_gone mouse "< Select Sample >" "a click on the cursor line chooses it"
expect mouse "Sample ID +\[$clicked" "the clicked sample in the form"

step "the mouse: a click on a field moves the cursor there"
click mouse 5 20
poll cursor_at mouse "5 20" || fail mouse "a click on the PID field's first cell did not move there"
click mouse 4 24
poll cursor_at mouse "4 24" || fail mouse "a click into the Sample ID did not put the caret there"

# In one send-keys each, so a loaded machine cannot part them by more than
# the wait for the digit (the pty test of the driver types them apart).
step "Escape then a digit: 2 is F2, 0 is F10"
keys mouse Escape 2
expect mouse "< Select Sample >" "Escape, 2 opens the list"
keys mouse Escape
expect_gone mouse "< Select Sample >" "Escape alone leaves the list"
keys mouse Escape 0
poll ended_with mouse 0 || fail mouse "Escape, 0 did not end labdesk with status 0"

step "--no-mouse: the terminal keeps the mouse"
start nomouse --tech AMS1 --no-mouse
expect nomouse "< Lab desk >" "the form"
[ "$(tmux_ display -p -t nomouse '#{mouse_any_flag}')" = 0 ] ||
  fail nomouse "labdesk asked the terminal for mouse reports"
# Bytes of a click all the same: they neither move the cursor nor type.
click nomouse 5 20
keys nomouse -l "Z"
expect nomouse "Sample ID +\[Z +\]" "typing on the Sample ID field after the click"
keys nomouse F10
poll ended_with nomouse 0 || fail nomouse "labdesk did not end with status 0"

# The patient samples of Fairbanks (00000004): one technician sees the
# confidential procedures, the other not; both see the same samples.
sample_page() { # pane
  keys "$1" Down
  clear_field "$1"
  keys "$1" -l "00000004"
  keys "$1" Enter
  expect "$1" "Patient name +\[Fairbanks, Harold J\." "Fairbanks found by PID"
  keys "$1" Down Down
  keys "$1" F2
  # The list covers the form from row 3 (its bottom frame is under the help line).
  poll row_is "$1" 3 "^.[┌+]" || fail "$1" "the patient sample list did not open"
  poll cursor_line_has_id "$1" || fail "$1" "no sample on the list's cursor line"
  capture "$1" | sed -n '5,24p' >"$work/$1.page"
  keys "$1" Escape
  poll row_is "$1" 4 "Sample ID" || fail "$1" "Escape did not leave the list"
  keys "$1" F10
  poll ended_with "$1" 0 || fail "$1" "labdesk did not end with status 0"
}
confidential='\b(HIV|HCV|HBSAG|BBV)\b'

step "login without a password, then patient samples with a restricted technician"
start restricted
expect restricted "< Technician login >" "the login"
expect restricted "BKL2  Benjamin K. Lee" "the technicians of the file"
poll row_is restricted 24 "^Enter logs in .*F10 or Esc leaves labdesk" || fail restricted "the login's keys on the help line"
keys restricted Enter
expect restricted " Type a technician code " "Enter with no code asks for one"
keys restricted -l "bkl2"
keys restricted Enter
expect restricted "BKL2 Benjamin K. Lee: confidential hidden" "the technician in the header"
expect restricted "No password is set for BKL2" "the login says the technician has no password"
sample_page restricted

step "the same patient samples with a technician who may see everything"
start entitled --tech AMS1
expect entitled "< Lab desk >" "the form"
sample_page entitled

# CJO3 gets a password; the demo's technicians have none.
password=Secret-42
step "labstore passwd asks twice, without echo"
tmux_ -f "$work/tmux.conf" new-session -d -s passwd -x 80 -y 25 \
  "'$labstore' passwd '$work/lab.db' CJO3; echo \"labstore exit status \$?\""
expect passwd "New password for CJO3 \(empty: none\):$" "the first question"
keys passwd -l "$password"
keys passwd Enter
expect passwd "The same again:$" "the second question"
keys passwd -l "$password"
keys passwd Enter
expect passwd "lab.db: password of CJO3 set" "the password is set"
expect passwd "labstore exit status 0" "labstore ends"
lacks passwd "$password" || fail passwd "the password was echoed"

masked_password='Password +\[\*{9} +\]'
step "login with a password: a wrong code and a wrong password read the same"
context=5EC00001 start login
expect login "< Technician login >" "the login"
keys login -l "zzzz"
keys login Enter
poll cursor_on login 9 || fail login "an unknown code does not go on to the password"
keys login -l "$password"
expect login "$masked_password" "the password field shows stars"
lacks login "$password" || fail login "the password is on the screen"
keys login Enter
expect login " Unknown code or wrong password " "an unknown code is refused"
keys login Up
clear_field login
keys login -l "cjo3"
keys login Enter
expect_gone login "Unknown code or wrong password" "the message goes on the way to the password"
poll cursor_on login 9 || fail login "the cursor is not on the password field"
keys login -l "wrong"
keys login Enter
expect login " Unknown code or wrong password " "a wrong password is refused alike"
keys login -l "$password"
keys login Enter
expect login "CJO3 Carla J. Ortiz: sees all procedures" "logged in with the password"
lacks login "No password is set" || fail login "a technician with a password is told it has none"
keys login F10
poll ended_with login 0 || fail login "labdesk did not end with status 0"

step "failures of one code slow its checks, on every terminal and for the next labdesk"
context=5EC00002 start throttled
expect throttled "< Technician login >" "the login"
keys throttled -l "cjo3"
keys throttled Enter
for guess in bad1 bad2 bad3; do
  keys throttled -l "$guess"
  keys throttled Enter
  expect throttled " Unknown code or wrong password " "failure $guess, which costs no wait"
done
# The waits after the free failures are seconds on the wall clock; the
# sqlite3 shell sets the code's row to a long one, as many failures leave
# it, so that nothing here races the clock (the rows' own arithmetic is
# LoginThrottle's table).
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "SKIP (the rest of this step): the sqlite3 shell is not installed"
  keys throttled F10
  poll ended_with throttled 0 || fail throttled "labdesk did not end with status 0"
else
  sqlite3 "$work/lab.db" "UPDATE login_throttle SET failures = 9,
    next_check = CAST(strftime('%s', 'now') AS INTEGER) + 60 WHERE tech_code = 'CJO3'" ||
    fail throttled "the sqlite3 shell could not set the code's row"
  keys throttled -l "$password"
  expect throttled "$masked_password" "the right password typed"
  keys throttled Enter
  expect_gone throttled "$masked_password" "the password is taken and wiped"
  expect throttled " Too many failures for this code: try again in [0-9]+ s " \
    "the right password is not checked while the code waits"
  lacks throttled "Carla J. Ortiz: " || fail throttled "logged in while the code waits"
  keys throttled F10
  poll ended_with throttled 0 || fail throttled "labdesk did not end with status 0"
  context=5EC0000A start elsewhere --tech CJO3
  expect elsewhere "< Password for CJO3 >" "--tech asks the password of a technician that has one"
  keys elsewhere -l "$password"
  keys elsewhere Enter
  expect elsewhere " Too many failures for this code: try again in [0-9]+ s " \
    "another terminal and another labdesk wait as well"
  keys elsewhere F10
  poll ended_with elsewhere 0 || fail elsewhere "labdesk did not end with status 0"
  sqlite3 "$work/lab.db" "DELETE FROM login_throttle" ||
    fail elsewhere "the sqlite3 shell could not clear the throttle"
fi

step "--tech with the right password in the password window"
context=5EC00003 start fixed --tech CJO3
expect fixed "< Password for CJO3 >" "the password window"
keys fixed -l "$password"
keys fixed Enter
expect fixed "CJO3 Carla J. Ortiz: sees all procedures" "logged in with the password"
keys fixed F10
poll ended_with fixed 0 || fail fixed "labdesk did not end with status 0"

grep -qE "$confidential" "$work/entitled.page" ||
  fail entitled "the seeded demo data no longer shows a confidential procedure on the first page"
if grep -qE "$confidential" "$work/restricted.page"; then
  echo "FAIL: the restricted technician sees confidential procedures:"
  grep -E "$confidential" "$work/restricted.page" | sed 's/^/  | /'
  failures=$((failures + 1))
fi
ids() { grep -oE 'S[0-9]{9}' "$1"; }
if [ "$(ids "$work/restricted.page")" != "$(ids "$work/entitled.page")" ] ||
  [ -z "$(ids "$work/restricted.page")" ]; then
  echo "FAIL: the two technicians were not shown the same samples"
  failures=$((failures + 1))
fi

# Another process holds the write lock (the sqlite3 shell, in a transaction
# until the file "hold" goes): the choice fills the form, and the message
# line says it was not remembered, and why. The store's own report goes to
# the trace log, where the host's configuration sends it.
step "a choice while another process holds the database's write lock"
if ! command -v sqlite3 >/dev/null 2>&1; then
  echo "SKIP (this step): the sqlite3 shell is not installed (Debian: apt-get install sqlite3)"
else
  touch "$work/hold"
  sqlite3 "$work/lab.db" "BEGIN IMMEDIATE;" \
    ".shell touch '$work/held'; while [ -e '$work/hold' ]; do sleep 0.05; done" >/dev/null &
  holder=$!
  held() { [ -e "$work/held" ]; }
  poll held || {
    echo "FAIL: the sqlite3 shell did not take the write lock"
    failures=$((failures + 1))
  }
  pane_env="LABDESK_TRACE='$work/trace.log' " start writelock --tech AMS1
  expect writelock "< Lab desk >" "the form"
  keys writelock F2
  expect writelock "< Select Sample >" "the sample list"
  keys writelock Enter
  expect_gone writelock "< Select Sample >" "the list closes"
  poll row_is writelock 1 "^ Sample chosen, not remembered: database locked by another process for 250 ms" ||
    fail writelock "the message line does not say that the choice was not remembered"
  expect writelock "Sample ID +\[S[0-9]{9}" "the choice in the form all the same"
  rm -f "$work/hold"
  wait "$holder"
  keys writelock F2
  expect writelock "< Select Sample >" "the sample list"
  keys writelock Enter
  poll row_is writelock 1 "^ Sample S[0-9]{9} chosen: patient " || fail writelock "once the lock is free, a plain choice"
  keys writelock F10
  poll ended_with writelock 0 || fail writelock "labdesk did not end with status 0"
  grep -q "cannot write the setting L_samall:1A2B3C4D: database locked" "$work/trace.log" || {
    echo "FAIL: the store's report of the failed write is not in the trace log"
    failures=$((failures + 1))
  }
fi

# An accented name in a UTF-8 terminal: typed as UTF-8, reaching the field as
# the host set's bytes, found, and drawn one column a character, so the text
# after it lines up with an ASCII twin's. The sqlite3 shell makes them.
if command -v sqlite3 >/dev/null 2>&1; then
  step "an accented name typed, found and drawn in a UTF-8 terminal"
  names_db="$work/names.db"
  cp "$work/lab.db" "$names_db"
  sqlite3 "$names_db" "
    INSERT INTO patient (unique_id, pid, last_name, first_name, birth_date)
      VALUES (999001, '09000001', 'Müller', 'Jürgen', 19700102),
             (999002, '09000002', 'Muller', 'Jurgen', 19700102);" ||
    fail names "the sqlite3 shell could not add the patients"
  db="$names_db" start names --tech AMS1
  expect names "< Lab desk >" "the form"
  keys names Down Down
  keys names -l "mül"
  expect names "Patient name +\[mül" "the typed name in the field"
  keys names Enter
  expect names "< Select Patient >" "the patient list"
  expect names "09000001 Müller, Jürgen" "the accented name in the list"
  accented=$(capture names | grep -m1 "09000001 Müller, Jürgen")
  plain=$(capture names | grep -m1 "09000002 Muller, Jurgen")
  # Counted in characters (the pane's capture is UTF-8): the rest of each row
  # after the name starts in the same column.
  local_ctype=${LC_ALL-}
  LC_ALL=C.UTF-8
  after_accented=${accented#*Jürgen}
  after_plain=${plain#*Jurgen}
  [ -n "$plain" ] && [ "$after_accented" = "$after_plain" ] &&
    [ "$((${#accented} - ${#after_accented}))" = "$((${#plain} - ${#after_plain}))" ] ||
    fail names "the accented row is not aligned with the plain one"
  LC_ALL=$local_ctype
  # The list starts at the first name from "Mül" on; Down to our patient.
  for _ in $(seq 12); do
    row names "$(cursor_row names)" | grep -q "09000001" && break
    line=$(cursor_row names)
    keys names Down
    poll cursor_on names $((line + 1)) || break
  done
  keys names Enter
  expect_gone names "< Select Patient >" "the list closes"
  expect names "Patient name +\[Müller, Jürgen" "the chosen name in the form"
  expect names "PID +\[09000001 " "the chosen patient's PID"
  expect names "Patient   09000001  Müller, Jürgen  born" "the patient's line"
  keys names F10
  poll ended_with names 0 || fail names "labdesk did not end with status 0"
fi

# Stored text that a terminal would obey: a technician's name and the
# database's file name that retitle the window, a patient's name that clears
# the screen; a trigger refuses the remembered choice, so the message line
# says it was not remembered. The sqlite3 shell makes them; without it the step is
# left out.
if command -v sqlite3 >/dev/null 2>&1; then
  step "stored control characters reach the terminal escaped or as ?"
  retitle=$'\e]2;owned\a'
  hostile_db="$work/h$retitle.db"
  cp "$work/lab.db" "$hostile_db"
  sqlite3 "$hostile_db" "
    INSERT INTO passwds (tech_code, name, flags) VALUES ('EVIL', '$retitle', 0);
    INSERT INTO patient (unique_id, pid, last_name, first_name)
      VALUES (999999, '09999999', 'Zz'||char(27)||'[2JHostile', 'Ann');
    CREATE TRIGGER refuse_insert BEFORE INSERT ON setting
      BEGIN SELECT RAISE(ABORT, 'refused'); END;
    CREATE TRIGGER refuse_update BEFORE UPDATE ON setting
      BEGIN SELECT RAISE(ABORT, 'refused'); END;" ||
    fail hostile "the sqlite3 shell could not make the hostile database"
  shown='\\x1b]2;owned\\x07'
  db="$hostile_db" start hostile
  expect hostile "EVIL  $shown" "the technician's name escaped in the login list"
  expect hostile "Database  .*/h$shown\.db" "the file name escaped on the form"
  keys hostile -l "evil"
  keys hostile Enter
  expect hostile "EVIL $shown: confidential hidden" "the name escaped in the header"
  keys hostile Down Down
  keys hostile -l "zz"
  keys hostile Enter
  expect hostile "Zz\?\[2JHostile" "a patient's ESC drawn as ? in the list"
  keys hostile Enter
  # The desk's word that the choice was not remembered stands over the
  # store's report (whose file name is checked escaped on the form above).
  poll row_is hostile 1 "Patient chosen, not remembered: cannot run" ||
    fail hostile "the refused write is not said on the message line"
  [ "$(tmux_ display -p -t hostile '#{pane_title}')" != owned ] ||
    fail hostile "the stored text retitled the window"
  keys hostile F10
  poll ended_with hostile 0 || fail hostile "labdesk did not end with status 0"
fi

# The desk's words after a lookup: the ID fields take IDs as the store keeps
# them, and a lookup that chose nothing says why. A marked sample of the
# demo's Lindqvist (00000003), whose every fifth sample is marked, is read
# off the patient sample list, where its date stands in brackets.
step "IDs typed as the store keeps them, and why nothing was chosen"
marked=$("$labdesk" lookup patient-sample --patient 3 --tech AMS1 --db "$work/lab.db" --screen |
  grep -oE 'S[0-9]{9} +\([0-9.]{8}\)' | head -1 | cut -c1-10)
[ -n "$marked" ] || fail desk "no marked sample of 00000003 in the patient sample list"
start messages --tech AMS1
expect messages "< Lab desk >" "the form"
keys messages F2
expect messages "< Select Sample >" "the sample list"
# Row 24 outside the list's frame (columns 0-12 and 71-79) shows the list's keys.
poll row_is messages 24 "^Up Down PgUp .*e\)=marked$" ||
  fail messages "the list's keys and the marked samples' legend on the help line"
keys messages Escape
expect_gone messages "< Select Sample >" "Escape leaves the list"
poll row_is messages 24 "^F2 list  Enter find" || fail messages "the form's help line is back"
keys messages -l "$(echo "$marked" | tr 'S' 's')"
expect messages "Sample ID +\[$marked " "lower case typed in the Sample ID field goes in as capitals"
keys messages F7
expect messages "Marked samples are left out" "F7 leaves marked samples out"
keys messages Enter
poll row_is messages 1 "^ $marked is marked: F7 shows marked samples" ||
  fail messages "a marked sample typed while they are left out"
keys messages F7
expect messages "Marked samples are offered" "F7 offers them again"
keys messages Enter
poll row_is messages 1 "^ Sample $marked chosen: patient 00000003 Lindqvist, Ingrid M\.$" ||
  fail messages "the marked sample found once marked samples are offered"
keys messages Down
clear_field messages
keys messages -l "5x"
expect messages "PID +\[5 " "the PID field takes digits only"
keys messages F2
expect messages "< Select Patient >" "the patient list from 00000005"
keys messages Escape
poll row_is messages 1 "^ 00000005 is not listed: merged into 00000006" ||
  fail messages "a merged PID says what became of it"
keys messages Enter
expect messages "Patient   00000005  Castellano, Rosa .*\(merged into 00000006\)" "the merged patient's line"
clear_field messages
keys messages -l "99999999"
keys messages Enter
expect messages "< Select Patient >" "the patient list from an unknown PID"
keys messages Escape
poll row_is messages 1 "^ No patient 99999999" || fail messages "an unknown PID"
keys messages F10
poll ended_with messages 0 || fail messages "labdesk did not end with status 0"

finish
