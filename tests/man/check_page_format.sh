#!/bin/sh
# A manual page is well-formed roff: man-db formats it without one warning
# (unknown macros, bad escapes, lines that cannot be filled).
#   check_page_format.sh PAGE
# Exit 77 (skipped) without man-db.
set -u
page=$1
if ! command -v man >/dev/null 2>&1; then
  echo "man not found (Debian: man-db): the page's formatting is not checked"
  exit 77
fi
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
  man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
status=$?
if [ $status -ne 0 ] || [ -n "$warnings" ]; then
  printf '%s: man exit status %s\n%s\n' "$page" "$status" "$warnings"
  exit 1
fi
echo "$page: no warnings"
