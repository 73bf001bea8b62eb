# The body of the mingw-w64 cross toolchains: a Windows DLL and Windows test
# programs built on Linux. The including file sets LABLOOKUP_MINGW_ARCH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${LABLOOKUP_MINGW_ARCH})

set(triplet ${LABLOOKUP_MINGW_ARCH}-w64-mingw32)
# The POSIX-threads variant: GCC 12's win32 one has no std::mutex, which
# GoogleTest needs.
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The DLL goes into a host's folder on its own: the compiler's runtime
# (libgcc, libstdc++, winpthread) is linked in, so none of its DLLs has to
# travel with it. A DLL that exports all it has (the stand-in screen) must
# not export that runtime too.
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -Wl,--exclude-libs,ALL")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
