#!/bin/sh
# Installs the built library to two prefixes in turn (cmake --install
# --prefix, no DESTDIR) and links a C host against each through pkg-config
# alone, as docs/using-the-library.md#linking writes the lines: the .pc file
# must lead to the prefix it lies in, not to the one configured. Then the
# link lines of that page: the host's functions in objects, in shared
# libraries (in the order --as-needed keeps), in a program that dlopens.
#   consume_prefix_installs.sh BUILD WORK LIBDIR CC "FLAGS"
# Exit 77 (skipped) when LIBDIR is absolute: the library then lies outside
# any prefix.
set -eu
build=$1 work=$2 libdir=$3 cc=$4 flags=$5
here=$(cd "$(dirname "$0")" && pwd)
case $libdir in
  /*) echo "SKIP: CMAKE_INSTALL_LIBDIR is absolute ($libdir)"; exit 77 ;;
esac
# Debian's gcc links --as-needed by default, but not with sanitizers.
flags="$flags -Wl,--as-needed"

rm -rf "$work"
mkdir -p "$work"
unset PKG_CONFIG_LIBDIR PKG_CONFIG_SYSROOT_DIR LD_LIBRARY_PATH

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

# Where the dynamic loader found liblablookup.so.0 for PROGRAM, resolved.
loaded_library() {
  ldd "$1" | awk '$1 == "liblablookup.so.0" { print $3 }' | xargs -r realpath
}

for name in A B; do
  prefix=$work/prefix-$name
  cmake --install "$build" --prefix "$prefix" > "$work/install-$name.log"
  export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
  echo "== prefix $name: a C program through pkg-config"
  cflags=$(pkg-config --cflags lablookup)
  libs=$(pkg-config --libs lablookup)
  lib=$(pkg-config --variable=libdir lablookup)
  echo "pkg-config: $cflags $libs"
  [ "$(realpath "$lib")" = "$(realpath "$prefix/$libdir")" ] ||
    fail "libdir $lib is not the prefix's $prefix/$libdir"
  out=$work/$name
  mkdir -p "$out"
  cd "$out"
  cp "$here/host_program.c" "$here/stub_store.c" "$here/stub_screen.c" "$here/stub_host.h" .
  # shellcheck disable=SC2046,SC2086 # split as the docs write it
  {
    "$cc" $flags -c host_program.c $(pkg-config --cflags lablookup)
    "$cc" $flags -c stub_store.c stub_screen.c $(pkg-config --cflags lablookup)
    "$cc" $flags -o host host_program.o stub_store.o stub_screen.o $(pkg-config --libs lablookup) \
      -Wl,-rpath,$(pkg-config --variable=libdir lablookup)
  }
  [ "$(loaded_library "$out/host")" = "$(realpath "$prefix/$libdir/liblablookup.so.0")" ] ||
    fail "the program loads $(loaded_library "$out/host"), not prefix $name's library"
  "$out/host"
done

# The link lines of the docs, against the last prefix.
out=$work/lines
mkdir -p "$out"
cd "$out"
cp "$work/B"/*.o "$here/stub_host.h" .

echo "== the host's functions in shared libraries, after -llablookup"
# shellcheck disable=SC2046,SC2086 # split as the docs write it
{
  "$cc" $flags -shared -fPIC $cflags "$work/B/stub_store.c" -o libstub_store.so
  "$cc" $flags -shared -fPIC $cflags "$work/B/stub_screen.c" -o libstub_screen.so
  "$cc" $flags -o host host_program.o $(pkg-config --libs lablookup) -L. -lstub_store -lstub_screen \
    -Wl,-rpath,"$lib:$out"
}
./host

echo "== the same libraries before -llablookup: --as-needed drops the screen's"
# shellcheck disable=SC2046,SC2086 # split as the docs write it
if "$cc" $flags -o host-wrong-order host_program.o -L. -lstub_store -lstub_screen \
  $(pkg-config --libs lablookup) -Wl,-rpath,"$lib:$out" 2> wrong-order.log; then
  fail "the link that --as-needed breaks succeeded"
fi
grep -q "undefined reference to .ts_" wrong-order.log ||
  fail "the wrong order failed otherwise: $(cat wrong-order.log)"
echo "fails as expected: $(grep -m1 "undefined reference" wrong-order.log)"

echo "== a program that defines the functions and dlopens the library"
# shellcheck disable=SC2046,SC2086 # split as the docs write it
{
  cp "$here/dlopen_host_program.c" .
  "$cc" $flags -c dlopen_host_program.c $(pkg-config --cflags lablookup)
  "$cc" $flags -Wl,--export-dynamic -o host dlopen_host_program.o stub_store.o stub_screen.o -ldl
  "$cc" $flags -o host-unexported dlopen_host_program.o stub_store.o stub_screen.o -ldl
}
./host "$lib/liblablookup.so.0"
if ./host-unexported "$lib/liblablookup.so.0" 2> unexported.log; then
  fail "the library loaded into a program that exports none of its functions"
fi
grep -q "undefined symbol" unexported.log || fail "unexpected: $(cat unexported.log)"
echo "without --export-dynamic: $(cat unexported.log)"
