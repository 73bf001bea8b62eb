#!/bin/sh
# A manual page names everything a program's --help names: each --option,
# each environment variable, each command (`labstore NAME`) and each lookup
# KIND, so that an option added to the program and not to its page fails.
# Named means set in bold (scdoc's *NAME*, or *PROGRAM NAME*), as a page
# names what it documents, not merely somewhere in its prose.
#   page_covers_help.sh PAGE_SOURCE PROGRAM [ARGUMENTS...]
set -u
source=$1
shift
program=$(basename "$1")
help=$("$@") || { echo "cannot run: $*"; exit 1; }
[ -n "$help" ] || { echo "no usage text from: $*"; exit 1; }

names=$(
  {
    printf '%s\n' "$help" | grep -oE -- '--[a-z][a-z-]*[a-z]'
    printf '%s\n' "$help" | grep -oE '\b[A-Z][A-Z0-9]*_[A-Z0-9_]*[A-Z0-9]\b'
    # commands: the word after the program's name in the usage lines
    printf '%s\n' "$help" | sed -nE "s/^(usage:)? +$program ([a-z]+)( .*)?\$/\\2/p"
    # lookup kinds: "  sample          --text ..."
    printf '%s\n' "$help" | sed -nE 's/^  ([a-z][a-z-]+)  +--.*/\1/p'
  } | sort -u)

missing=""
for name in $names; do
  grep -qE -- "\\*([a-z]+ )?$name\\*" "$source" || missing="$missing $name"
done
if [ -n "$missing" ]; then
  echo "$source does not name what '$*' names:$missing"
  exit 1
fi
printf '%s names all of: %s\n' "$source" "$(printf '%s\n' "$names" | tr '\n' ' ')"
