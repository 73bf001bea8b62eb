# Cross build for i686 Windows, the host application's own kind, with
# Debian's mingw-w64:
#   cmake -S . -B build-win32 -G Ninja --toolchain cmake/mingw-w64-i686.cmake
# Its programs would need a 32-bit wine; the build checks its DLL's files.
set(LABLOOKUP_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/MingwToolchain.cmake)
