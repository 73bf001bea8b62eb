#!/bin/sh
# labstore and labdesk installed with the libraries, run as a user runs
# them: from a prefix of their own (cmake --install --prefix) and from a
# DESTDIR stage, with no --library, an empty LD_LIBRARY_PATH and a working
# folder outside the tree. Each must find its libraries beside its bin/, and
# labdesk the lookup library there, never one in the working folder or on a
# path nobody gave. And the built labdesk still loads the build's library.
# The store library and labstore name no libpq; with PostgreSQL support
# (POSTGRESQL 1) the backend's library lies beside the store, and labdesk and
# labstore load it for a URI.
#   installed_programs.sh BUILD BINDIR LIBDIR CONFIGURED_PREFIX BUILT_LABDESK VERSION SONAME POSTGRESQL
# Exit 77 (skipped) when LIBDIR or BINDIR is absolute: nothing then lies
# beside bin/.
set -eu
build=$1 bindir=$2 libdir=$3 configured_prefix=$4 built_labdesk=$5 version=$6 soname=$7
postgresql=$8
case $libdir in /*) echo "SKIP: CMAKE_INSTALL_LIBDIR is absolute"; exit 77 ;; esac
case $bindir in /*) echo "SKIP: CMAKE_INSTALL_BINDIR is absolute"; exit 77 ;; esac

work=$(mktemp -d "${TMPDIR:-/tmp}/labdesk-installed.XXXXXX")
trap 'rm -rf "$work"' EXIT
# Nothing of the user's is read or written; the loader searches no folder
# of the caller's.
export XDG_DATA_HOME="$work/data" LD_LIBRARY_PATH=""
unset LABDESK_DB LABDESK_CONTEXT LABDESK_TRACE
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
cd "$elsewhere"

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# A scripted lookup's last line must name a chosen record: "result N", N > 0.
expect_chosen() {
  case $1 in
    "result 0" | "result "*[!0-9]* | "result ") fail "$2: the lookup chose nothing: $1" ;;
    "result "*) echo "$1" ;;
    *) fail "$2: no result line: $1" ;;
  esac
}

# Installs everything, the stand-in host too, under DESTDIR=$1 (may be
# empty) and prefix $2.
install_all() {
  DESTDIR=$1 cmake --install "$build" --prefix "$2" > "$work/install.log"
  DESTDIR=$1 cmake --install "$build" --prefix "$2" --component lablookup_host >> "$work/install.log"
}

# The installed programs under `root` (prefix, or stage and prefix): their
# versions, a demo database and one scripted lookup.
check_programs() {
  root=$1 name=$2
  echo "== $name"
  labstore=$root/$bindir/labstore labdesk=$root/$bindir/labdesk
  [ "$("$labstore" --version)" = "labstore $version ($soname)" ] ||
    fail "labstore --version: $("$labstore" --version)"
  # The host's libraries come from beside bin/ (the RUNPATH), not the build;
  # a program that holds them and its C++ runtime itself maps neither, and
  # finds the modules (ICU's for the demo's names, PostgreSQL's for a URI)
  # in the same folder.
  if readelf -d "$labdesk" | grep -q 'NEEDED.*\[liblabhost_store.so\]'; then
    ldd "$labdesk" | grep -q "liblabhost_store.so => $root/$bindir/../$libdir/" ||
      fail "labdesk's host libraries: $(ldd "$labdesk" | grep labhost)"
  elif ldd "$labdesk" | grep -q 'labhost\|libstdc++'; then
    fail "labdesk holds the host's libraries and maps some too: $(ldd "$labdesk")"
  fi
  "$labstore" demo "$work/$name.db" --samples 500
  versions=$("$labdesk" --version)
  echo "$versions"
  [ "$(echo "$versions" | sed -n 1p)" = "labdesk $version ($soname)" ] ||
    fail "labdesk --version: $versions"
  [ "$(echo "$versions" | sed -n 2p)" = \
    "lookup library: $(realpath "$root/$libdir/$soname")" ] ||
    fail "labdesk would load another library: $versions"
  expect_chosen "$("$labdesk" lookup sample --tech AMS1 --db "$work/$name.db" --keys Enter |
    tail -n 1)" "$name"
  check_postgresql "$root/$libdir" "$labdesk" "$labstore"
}

# libpq only in the PostgreSQL backend's library, which labdesk and labstore
# load from beside the store for a URI (here one whose server is not there).
check_postgresql() {
  libraries=$1 labdesk=$2 labstore=$3
  readelf -d "$libraries/liblabhost_store.so" | grep -q 'NEEDED.*\[libpq' &&
    fail "liblabhost_store.so names libpq"
  ldd "$labstore" | grep -q 'libpq' && fail "labstore brings libpq in: $(ldd "$labstore")"
  if [ "$postgresql" != 1 ]; then
    [ ! -e "$libraries/liblabhost_postgresql.so" ] ||
      fail "liblabhost_postgresql.so installed by a build without PostgreSQL support"
    return
  fi
  readelf -d "$libraries/liblabhost_postgresql.so" | grep -q 'NEEDED.*\[libpq' ||
    fail "liblabhost_postgresql.so does not name libpq"
  if "$labdesk" lookup sample --tech AMS1 --keys Enter \
    --db "postgresql://lab:secret@/lab?host=$work/no-server" > /dev/null 2> "$work/uri.err"; then
    fail "labdesk opened a URI with no server"
  fi
  grep -qF "postgresql://lab@/lab?host=$work/no-server: cannot connect: " "$work/uri.err" ||
    fail "labdesk did not load the PostgreSQL backend for a URI: $(cat "$work/uri.err")"
  if "$labstore" create "postgresql://lab:secret@/lab?host=$work/no-server" 2> "$work/uri.err"; then
    fail "labstore created a store on a URI with no server"
  fi
  grep -qF "postgresql://lab@/lab?host=$work/no-server: cannot connect: " "$work/uri.err" ||
    fail "labstore did not load the PostgreSQL backend for a URI: $(cat "$work/uri.err")"
}

prefix=$work/prefix
install_all "" "$prefix"
check_programs "$prefix" prefix

stage=$work/stage
install_all "$stage" "$configured_prefix"
check_programs "$stage$configured_prefix" stage

echo "== no lookup library beside bin/"
# Copies of the real library where a careless search would look: the
# working folder, and the build tree's relative path (labdesk is built two
# folders below the library) taken from the installed program.
rm "$prefix/$libdir"/liblablookup.so*
cp "$(realpath "$stage$configured_prefix/$libdir/$soname")" "$elsewhere/$soname"
built_library=$(basename "$(realpath "$(dirname "$built_labdesk")/../../$soname")")
cp "$elsewhere/$soname" "$work/$built_library"
if ldconfig -p | grep -q "$soname"; then
  echo "SKIP: a $soname is installed on this system; the loader's search finds it"
else
  if "$prefix/$bindir/labdesk" lookup sample --tech AMS1 --db "$work/prefix.db" --keys Enter \
    > "$work/none.out" 2> "$work/none.err"; then
    fail "labdesk ran without its library: $(cat "$work/none.out")"
  fi
  cat "$work/none.err"
  for place in "library $prefix/$libdir/$soname:" "library $soname:"; do
    grep -qF "$place" "$work/none.err" || fail "the message does not name $place"
  done
  grep -qF "$elsewhere" "$work/none.err" && fail "labdesk tried the working folder"
  grep -qF "$work/$built_library" "$work/none.err" && fail "labdesk tried a build-tree path"
  "$prefix/$bindir/labdesk" --version | grep -q "^lookup library: none" ||
    fail "--version does not say that no library loads"
fi

echo "== the built labdesk"
built_versions=$("$built_labdesk" --version)
echo "$built_versions"
[ "$(echo "$built_versions" | sed -n 2p)" = \
  "lookup library: $(realpath "$build/$soname")" ] ||
  fail "the built labdesk does not load the build's library"
expect_chosen "$("$built_labdesk" lookup sample --tech AMS1 --db "$work/prefix.db" --keys Enter |
  tail -n 1)" "the built labdesk"
