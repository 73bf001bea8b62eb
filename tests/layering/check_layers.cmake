# The rooms and what each may include, read from the include lines of the
# sources under ROOT:
#   - the library (lookups/ picklist/ concheck/ common/ hostapi/ include/)
#     never includes host/, tests/ or bench/: it builds without the stand-ins;
#   - picklist/, concheck/ and common/ never include lookups/, which is built
#     on them;
#   - host/ never includes tests/ or bench/;
#   - host/labdesk/ reaches the store only through its public headers
#     (labhost/...), never through host/store/;
#   - hostcheck/, the conformance kit, meets a host through hostapi/ alone:
#     it never includes host/, tests/ or bench/, so it checks any host's
#     libraries and never leans on our stand-in's.
# Every include that breaks a rule is named with its file and line; any one
# fails the check.
#   cmake -DROOT=SOURCE_DIR -P check_layers.cmake
cmake_minimum_required(VERSION 3.24)
if(NOT ROOT)
  message(FATAL_ERROR "check_layers.cmake: ROOT is not set")
endif()
get_filename_component(root "${ROOT}" ABSOLUTE)

set(library_folders lookups picklist concheck common hostapi include)
set(below_lookups picklist concheck common)
set(source_globs *.h *.hpp *.c *.cc *.cpp *.inc)

# The path from ROOT that `included` (as written in `file`) names, and its
# first folder: a path beside the including file when one is there or it
# climbs out with "../", else one from ROOT, as the build's include path
# reads it.
function(included_folder file included out_path out)
  get_filename_component(file_folder "${file}" DIRECTORY)
  set(beside "${file_folder}/${included}")
  if(EXISTS "${beside}" OR included MATCHES "^\\.\\./")
    get_filename_component(resolved "${beside}" ABSOLUTE)
    file(RELATIVE_PATH path "${root}" "${resolved}")
  else()
    set(path "${included}")
  endif()
  string(REGEX MATCH "^[^/]+" folder "${path}")
  if(NOT path MATCHES "/")
    set(folder "")
  endif()
  set(${out_path} "${path}" PARENT_SCOPE)
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

# The lines of `file`, one list item each, every one kept (blank ones too) so
# that the count is the line's number. A C++ line's ";" and "[" "]" would
# split or join list items, and no include line holds them: they go.
function(source_lines file out)
  file(READ "${file}" text)
  string(REGEX REPLACE "[][;]" " " text "${text}")
  string(REPLACE "\n" ";|" text "|${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Why `folder` may not include `target`; empty when it may. `source` and
# `included`, both from ROOT, decide the rules within host/.
function(broken_rule folder target source included out)
  set(reason "")
  if(folder IN_LIST library_folders AND target MATCHES "^(host|tests|bench)$")
    set(reason "the library never includes ${target}/")
  elseif(folder IN_LIST below_lookups AND target STREQUAL "lookups")
    set(reason "${folder}/ is below lookups/ and never includes it")
  elseif(folder STREQUAL "host" AND target MATCHES "^(tests|bench)$")
    set(reason "host/ never includes ${target}/")
  elseif(folder STREQUAL "hostcheck" AND target MATCHES "^(host|tests|bench)$")
    set(reason "hostcheck/ meets a host through hostapi/ only, never ${target}/")
  elseif(source MATCHES "^host/labdesk/" AND included MATCHES "^host/store/")
    set(reason "labdesk reaches the store through labhost/ headers only")
  endif()
  set(${out} "${reason}" PARENT_SCOPE)
endfunction()

set(breaks 0)
foreach(folder IN LISTS library_folders ITEMS host hostcheck)
  set(globs "")
  foreach(glob IN LISTS source_globs)
    list(APPEND globs "${root}/${folder}/${glob}")
  endforeach()
  file(GLOB_RECURSE sources LIST_DIRECTORIES false ${globs})
  list(SORT sources)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH shown "${root}" "${source}")
    source_lines("${source}" lines)
    set(number 0)
    foreach(line IN LISTS lines)
      math(EXPR number "${number} + 1")
      if(NOT line MATCHES "^\\|[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        continue()
      endif()
      set(included "${CMAKE_MATCH_1}")
      included_folder("${source}" "${included}" included_path target)
      broken_rule("${folder}" "${target}" "${shown}" "${included_path}" reason)
      if(reason)
        message("${shown}:${number}: includes \"${included}\": ${reason}")
        math(EXPR breaks "${breaks} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(breaks GREATER 0)
  message(FATAL_ERROR "${breaks} include(s) break the layering")
endif()
