# Cross build for x86_64 Windows with Debian's mingw-w64:
#   cmake -S . -B build-win64 -G Ninja --toolchain cmake/mingw-w64-x86_64.cmake
# Where wine64 is installed the build's programs run under it, in a wine
# prefix of the build's own, so its unit tests run with ctest; one wine
# server serves a test run (scripts/run-under-wine).
set(LABLOOKUP_MINGW_ARCH x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)

find_program(LABLOOKUP_WINE64 wine64 PATHS /usr/lib/wine)
if(LABLOOKUP_WINE64)
  # No .NET or HTML engine: the prefix is made without asking to fetch them.
  set(CMAKE_CROSSCOMPILING_EMULATOR
      env WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
      ${CMAKE_CURRENT_LIST_DIR}/../scripts/run-under-wine ${LABLOOKUP_WINE64})
else()
  set(LABLOOKUP_EMULATOR_MISSING "No wine64 (Debian: wine64)")
endif()
