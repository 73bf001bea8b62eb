# Where the install puts things, as paths relative to each other, so that an
# installed tree works from whatever prefix it was installed to (or moved to).
#   LABLOOKUP_LIBDIR_FROM_BINDIR   the library folder seen from bin/
#                                  (../lib/x86_64-linux-gnu), absolute when
#                                  either folder is
#   LABLOOKUP_PREFIX_FROM_PKGCONFIG the prefix seen from <libdir>/pkgconfig
#                                  (../../..), "" when LIBDIR is absolute
#   LABLOOKUP_HOST_LIBDIR_FROM_BINDIR the folder of the stand-in host's
#                                  libraries and modules seen from bin/: the
#                                  library folder, or LABLOOKUP_HOST_PRIVATE_LIBDIR
# Sets plain variables, so each directory that needs them includes it.
include(GNUInstallDirs)

# `path` relative to the prefix, without ./ or a trailing /.
function(lablookup_normal_install_dir path out)
  cmake_path(SET normal NORMALIZE "${path}")
  string(REGEX REPLACE "/$" "" normal "${normal}")
  set(${out} "${normal}" PARENT_SCOPE)
endfunction()

lablookup_normal_install_dir("${CMAKE_INSTALL_LIBDIR}" lablookup_libdir)
lablookup_normal_install_dir("${CMAKE_INSTALL_BINDIR}" lablookup_bindir)
if(IS_ABSOLUTE "${lablookup_libdir}" OR IS_ABSOLUTE "${lablookup_bindir}")
  set(LABLOOKUP_LIBDIR_FROM_BINDIR "${CMAKE_INSTALL_FULL_LIBDIR}")
else()
  # Any root will do: only the two paths' relation counts.
  file(RELATIVE_PATH LABLOOKUP_LIBDIR_FROM_BINDIR
    "/prefix/${lablookup_bindir}" "/prefix/${lablookup_libdir}")
endif()
if(IS_ABSOLUTE "${lablookup_libdir}")
  set(LABLOOKUP_PREFIX_FROM_PKGCONFIG "")
else()
  file(RELATIVE_PATH LABLOOKUP_PREFIX_FROM_PKGCONFIG "/prefix/${lablookup_libdir}/pkgconfig" "/prefix")
  string(REGEX REPLACE "/$" "" LABLOOKUP_PREFIX_FROM_PKGCONFIG "${LABLOOKUP_PREFIX_FROM_PKGCONFIG}")
endif()

# A distribution keeps the unversioned stand-in libraries out of the public
# library folder: its package moves them to a private folder (Debian:
# lib/<triplet>/lablookup-host), where the programs find them and their
# modules, relative to their bin/ so that the install stays relocatable.
set(LABLOOKUP_HOST_PRIVATE_LIBDIR "" CACHE STRING
    "Folder under the prefix where a package puts the stand-in host libraries; empty: the library folder")
if(LABLOOKUP_HOST_PRIVATE_LIBDIR)
  file(RELATIVE_PATH LABLOOKUP_HOST_LIBDIR_FROM_BINDIR
    "/prefix/${lablookup_bindir}" "/prefix/${LABLOOKUP_HOST_PRIVATE_LIBDIR}")
else()
  set(LABLOOKUP_HOST_LIBDIR_FROM_BINDIR "${LABLOOKUP_LIBDIR_FROM_BINDIR}")
endif()
