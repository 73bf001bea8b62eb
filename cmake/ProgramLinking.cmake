# How labdesk and labstore link, and which C++ runtime the lookup library
# carries (docs/architecture.md, "How the programs link, and why").
#
# LABLOOKUP_STATIC_LINKING (on by default for ELF builds that are not
# instrumented):
#   - labdesk and labstore hold the stand-in store and screen (their whole
#     archives), SQLite and libstdc++ themselves; libgcc_s stays shared, one
#     unwinder in the process. labdesk exports exactly the host functions of
#     hostapi/ that the lookup library binds (a dynamic list made from the
#     headers), labstore nothing;
#   - the lookup library links libstdc++ statically, every name of it kept
#     inside, so that the process maps no libstdc++.so at all;
#   - every target's functions and data in sections of their own, the
#     unused ones dropped at the link, relative relocations packed (RELR).
# Off: the programs link the shared stand-ins and everything maps
# libstdc++.so.6 (the shape of the sanitizer, coverage and fuzz builds: ASan
# intercepts the C++ runtime's throw in libstdc++.so, which a static copy
# does not go through, and the coverage and fuzz runtimes expect the one
# shared runtime too).
# The shared stand-ins (liblabhost_store.so, liblabhost_screen.so) are built
# in either shape, for the tests, the conformance kit and other hosts.
include_guard(GLOBAL)

if(UNIX AND NOT APPLE AND NOT LABLOOKUP_SANITIZE AND NOT LABLOOKUP_COVERAGE AND NOT LABLOOKUP_FUZZ)
  set(static_linking_default ON)
else()
  set(static_linking_default OFF)
endif()
option(LABLOOKUP_STATIC_LINKING
  "Static programs, a lookup library with its own C++ runtime, unused sections dropped (ELF)"
  ${static_linking_default})
if(LABLOOKUP_STATIC_LINKING AND (WIN32 OR APPLE))
  message(FATAL_ERROR "LABLOOKUP_STATIC_LINKING is for ELF builds")
endif()

# Functions and data each in a section of their own, so that the link drops
# what nothing reaches, and relative relocations packed (DT_RELR, glibc
# 2.36): fewer pages to map and relocate at every start.
function(lablookup_lean_sections target)
  if(LABLOOKUP_STATIC_LINKING)
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
    target_link_options(${target} PRIVATE LINKER:--gc-sections LINKER:-z,pack-relative-relocs)
  endif()
endfunction()

# A shared library that carries its own libstdc++, every name of it local:
# its C++ is its own business, and a process that loads it maps no
# libstdc++.so for it.
function(lablookup_static_runtime target)
  if(LABLOOKUP_STATIC_LINKING)
    target_link_options(${target} PRIVATE -static-libstdc++ LINKER:--exclude-libs,libstdc++.a)
    # What the runtime keeps for the process's life goes at unload
    # (lookups/own_runtime_release.cpp).
    target_compile_definitions(${target} PRIVATE LABLOOKUP_OWN_CXX_RUNTIME=1)
  endif()
endfunction()

# The names a program that loads the lookup library lets it bind: every
# function and object the hostapi/ headers declare, as a linker dynamic
# list written at build time (WriteHostFunctionsList.cmake), anew whenever a
# header changes.
set(LABLOOKUP_HOST_FUNCTIONS_LIST ${CMAKE_BINARY_DIR}/host-functions.dynamic-list)
if(LABLOOKUP_STATIC_LINKING)
  file(GLOB host_headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/hostapi/*.h)
  add_custom_command(OUTPUT ${LABLOOKUP_HOST_FUNCTIONS_LIST}
    COMMAND ${CMAKE_COMMAND} -DCC=${CMAKE_C_COMPILER} -DHEADERS=${PROJECT_SOURCE_DIR}/hostapi
      -DOUTPUT=${LABLOOKUP_HOST_FUNCTIONS_LIST}
      -P ${CMAKE_CURRENT_LIST_DIR}/WriteHostFunctionsList.cmake
    DEPENDS ${host_headers} ${CMAKE_CURRENT_LIST_DIR}/WriteHostFunctionsList.cmake
    COMMENT "The host functions of hostapi/ as a dynamic list"
    VERBATIM)
  add_custom_target(lablookup_host_functions_list DEPENDS ${LABLOOKUP_HOST_FUNCTIONS_LIST})
endif()

# An INTERFACE target `name` through which the store's users link the
# store: the shared library `shared`, or, in a program made static by
# lablookup_host_program(), the whole of `archive` (the same objects), whole
# since what the program exports must be in it whether the program calls it
# or not. The choice is the linked program's, so that libraries between
# (labhost_demo, labdesk_parts) serve both shapes.
function(lablookup_host_library_link name shared archive)
  add_library(${name} INTERFACE)
  set(static_program $<BOOL:$<TARGET_PROPERTY:LABHOST_STATIC_PROGRAM>>)
  target_link_libraries(${name} INTERFACE
    $<IF:${static_program},$<LINK_LIBRARY:WHOLE_ARCHIVE,${archive}>,${shared}>)
endfunction()

# labdesk or labstore (and nothing else: a test build links the shared
# stand-ins, which find their modules beside them in the build tree) as a
# static program: the stand-ins' archives through their _link targets,
# libstdc++ linked in, and, with HOST_FUNCTIONS (labdesk, which loads the
# lookup library), exactly the host functions exported.
function(lablookup_host_program target)
  cmake_parse_arguments(ARG "HOST_FUNCTIONS" "" "" ${ARGN})
  if(NOT LABLOOKUP_STATIC_LINKING)
    return()
  endif()
  set_target_properties(${target} PROPERTIES LABHOST_STATIC_PROGRAM ON)
  target_link_options(${target} PRIVATE -static-libstdc++)
  if(ARG_HOST_FUNCTIONS)
    target_link_options(${target} PRIVATE "LINKER:--dynamic-list=${LABLOOKUP_HOST_FUNCTIONS_LIST}")
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${LABLOOKUP_HOST_FUNCTIONS_LIST})
    add_dependencies(${target} lablookup_host_functions_list)
  endif()
endfunction()
