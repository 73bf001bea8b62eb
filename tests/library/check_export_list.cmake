# Fails unless the library's export list (lookups/export_list.h) names
# exactly the LABLOOKUP_API declarations of the public header, the global
# names of the version script and the names of the Debian symbols file:
# each file is compared with the list both ways, and every difference named.
#   cmake -DLIST=export_list.h -DHEADER=lablookup.h -DMAP=exports.map
#         -DSYMBOLS=liblablookup0.symbols -P check_export_list.cmake
cmake_minimum_required(VERSION 3.24)
foreach(input LIST HEADER MAP SYMBOLS)
  if(NOT EXISTS "${${input}}")
    message(FATAL_ERROR "check_export_list.cmake: ${input} (${${input}}) is not a file")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/export_list.cmake)
lablookup_read_export_list("${LIST}" listed)

# A declaration's first line holds its name: "LABLOOKUP_API uint32_t lookup_sample(".
file(STRINGS "${HEADER}" lines REGEX "^LABLOOKUP_API [^;(]*[ *][A-Za-z_][A-Za-z0-9_]*\\(")
set(declared "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^[^(]*[ *]([A-Za-z_][A-Za-z0-9_]*)\\(.*" "\\1" name "${line}")
  list(APPEND declared ${name})
endforeach()

# The names between "global:" and "local:", each ending in ";" (which a
# CMake list would split on: made a blank first), comments left out.
file(READ "${MAP}" text)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" text "${text}")
string(REPLACE ";" " " text "${text}")
set(mapped "")
if(text MATCHES "global:(.*)local:")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" mapped "${CMAKE_MATCH_1}")
endif()
# The version node ("LABLOOKUP_0 {"), which the symbols file lists as a symbol too.
file(STRINGS "${MAP}" nodes REGEX "^[A-Za-z0-9_.]+ *{")
list(GET nodes 0 node)
string(REGEX REPLACE " *{.*" "" node "${node}")

# " lookup_sample@LABLOOKUP_0 0.2.0"
file(STRINGS "${SYMBOLS}" lines REGEX "^ [A-Za-z_][A-Za-z0-9_]*@")
set(recorded "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^ ([A-Za-z0-9_]+)@.*" "\\1" name "${line}")
  if(NOT name STREQUAL node)
    list(APPEND recorded ${name})
  endif()
endforeach()

set(faults "")
foreach(kind declared mapped recorded)
  if(kind STREQUAL "declared")
    set(file "${HEADER}")
  elseif(kind STREQUAL "mapped")
    set(file "${MAP}")
  else()
    set(file "${SYMBOLS}")
  endif()
  set(absent ${listed})
  if(${kind})
    list(REMOVE_ITEM absent ${${kind}})
  endif()
  set(unlisted ${${kind}})
  list(REMOVE_ITEM unlisted ${listed})
  foreach(name IN LISTS absent)
    string(APPEND faults "  ${name}: in the export list, not in ${file}\n")
  endforeach()
  foreach(name IN LISTS unlisted)
    string(APPEND faults "  ${name}: in ${file}, not in the export list\n")
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "the export list ${LIST} and the files that must agree with it differ:\n"
                      "${faults}")
endif()
list(LENGTH listed count)
message(STATUS "the header, the version script and the symbols file name the ${count} exports of the list")
