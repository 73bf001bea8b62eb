#!/bin/sh
# Stages the built library's install (DESTDIR) and builds and runs, against
# that install alone, the two programs a host developer starts with: a C
# program linked through pkg-config and a CMake project using find_package.
#   consume_staged_install.sh BUILD WORK PREFIX LIBDIR GENERATOR CC CXX "FLAGS"
# FLAGS are the build's own (-m32, sanitizers), so both sides agree.
set -eu
build=$1 work=$2 prefix=$3 libdir=$4 generator=$5 cc=$6 cxx=$7 flags=$8
here=$(cd "$(dirname "$0")" && pwd)
stage=$work/stage

rm -rf "$work"
mkdir -p "$work"
DESTDIR=$stage cmake --install "$build" > "$work/install.log"
case $libdir in
  /*) ;;
  *) libdir=$prefix/$libdir ;;
esac
staged_lib=$stage$libdir

echo "== the library in a process without a host"
# shellcheck disable=SC2086
"$cc" $flags -std=c99 -Wall -Wextra -Werror "$here/load_without_host.c" -ldl \
  -o "$work/load_without_host"
"$work/load_without_host" "$staged_lib/liblablookup.so.0"

echo "== a C program through pkg-config"
# Only the staged .pc file is seen; its paths are read inside the stage.
export PKG_CONFIG_LIBDIR="$staged_lib/pkgconfig" PKG_CONFIG_PATH="" PKG_CONFIG_SYSROOT_DIR="$stage"
cflags=$(pkg-config --cflags lablookup)
libs=$(pkg-config --libs lablookup)
echo "pkg-config: $cflags $libs"
# shellcheck disable=SC2086
"$cc" $flags -std=c99 -Wall -Wextra -Werror $cflags -I"$here" "$here/host_program.c" \
  "$here/stub_store.c" "$here/stub_screen.c" $libs -o "$work/host_program"
LD_LIBRARY_PATH=$staged_lib "$work/host_program"

echo "== a CMake project through find_package"
cmake -S "$here/cmake_host" -B "$work/cmake_host" -G "$generator" \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DCMAKE_PREFIX_PATH="$stage$prefix" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
  > "$work/cmake_host.log"
cmake --build "$work/cmake_host" >> "$work/cmake_host.log"
# The build tree's RUNPATH names the staged library folder.
"$work/cmake_host/cmake_host"
