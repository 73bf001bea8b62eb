# Cross build for i686 Windows, the host application's own kind, with
# Debian's mingw-w64:
#   cmake -S . -B build-win32 -G Ninja --toolchain cmake/mingw-w64-i686.cmake
# Where the 32-bit wine is installed (Debian's wine32:i386 puts its loader at
# /usr/lib/wine/wine) the build's programs run under it, in a 32-bit wine
# prefix of the build's own, so its unit tests run with ctest, one wine
# server serving a test run (scripts/run-under-wine); elsewhere the build
# checks its DLL's files only.
set(LABLOOKUP_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)

# Debian's layout only: /usr/bin/wine, where there is one, falls back to
# wine64 when wine32 is missing, which cannot run these programs.
find_program(LABLOOKUP_WINE32 wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(LABLOOKUP_WINE32)
  # win32, not a win64 prefix running them through WoW64: half the size and
  # half the time to make. No .NET or HTML engine: the prefix is made
  # without asking to fetch them.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEARCH=win32 WINEDEBUG=-all
      WINEDLLOVERRIDES=mscoree,mshtml=
      ${CMAKE_CURRENT_LIST_DIR}/../scripts/run-under-wine ${LABLOOKUP_WINE32})
else()
  set(LABLOOKUP_EMULATOR_MISSING "No 32-bit wine at /usr/lib/wine/wine (Debian: wine32:i386)")
endif()
