#!/bin/sh
# What `cmake --install` puts in place, every component of it, holds none of
# the names of the tests' hooks (TEST_ONLY), binaries included: what a test
# must set lives in test builds of the programs, which are never installed.
#   installed_files_hold_no_test_hooks.sh BUILD BINDIR
set -eu
build=$1 bindir=$2
prefix=$(mktemp -d "${TMPDIR:-/tmp}/lablookup-installed.XXXXXX")
trap 'rm -rf "$prefix"' EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

for component in lablookup_runtime lablookup_development lablookup_host lablookup_hostcheck; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
# The programs that had such hooks are among what it looks in.
for program in labstore labdesk; do
  [ -x "$prefix/$bindir/$program" ] || fail "$program was not installed to $prefix/$bindir"
done
echo "$(find "$prefix" -type f | wc -l) files installed"
found=$(grep -rla TEST_ONLY "$prefix" || true)
[ -z "$found" ] || fail "installed files that name TEST_ONLY:
$found"
echo "none names TEST_ONLY"
