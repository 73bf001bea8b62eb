# Fails unless a program that holds the stand-in host itself
# (LABLOOKUP_STATIC_LINKING) exports exactly what the lookup library binds
# in it: the host functions and objects of hostapi/ (LIST, the dynamic list
# made from those headers), or nothing (no LIST). With LIBRARY, every
# unversioned name the lookup library leaves undefined must be among them,
# or the library would not load into the program.
#   cmake -DNM=nm -DPROGRAM=labdesk [-DLIST=host-functions.dynamic-list]
#         [-DLIBRARY=liblablookup.so] -P check_program_exports.cmake
cmake_minimum_required(VERSION 3.24)

# `object`'s dynamic symbols as nm lists them with `flags`: "TYPE NAME".
function(dynamic_symbols object flags out)
  execute_process(COMMAND ${NM} -D ${flags} ${object} OUTPUT_VARIABLE listing
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} -D ${flags} failed on ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(symbols "")
  foreach(line IN LISTS lines)
    if(line MATCHES "([A-Za-z]) ([^ ]+)$")
      list(APPEND symbols "${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
    endif()
  endforeach()
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

set(expected "")
if(LIST)
  file(STRINGS ${LIST} entries REGEX "^  [A-Za-z_][A-Za-z0-9_]*;$")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^  ([A-Za-z0-9_]+);$" "\\1" entry "${entry}")
    list(APPEND expected ${entry})
  endforeach()
  if(NOT expected)
    message(FATAL_ERROR "no names in ${LIST}")
  endif()
endif()

dynamic_symbols(${PROGRAM} "--defined-only" symbols)
set(exported "")
foreach(symbol IN LISTS symbols)
  string(REGEX REPLACE "^. " "" name "${symbol}")
  # Linker-made markers, and libc's own objects copied into the program
  # (stdout@GLIBC_2.2.5), which are libc's names, not the program's.
  if(name MATCHES "^(_init|_fini|_edata|_end|__bss_start|_IO_stdin_used)$" OR name MATCHES "@")
    continue()
  endif()
  list(APPEND exported ${name})
endforeach()

set(unexpected ${exported})
if(expected)
  list(REMOVE_ITEM unexpected ${expected})
endif()
set(missing ${expected})
if(exported)
  list(REMOVE_ITEM missing ${exported})
endif()
set(unbound "")
if(LIBRARY)
  dynamic_symbols(${LIBRARY} "--undefined-only" undefined)
  foreach(symbol IN LISTS undefined)
    # Versioned names are the C runtime's; weak ones may stay unbound.
    if(symbol MATCHES "^U ([^@]+)$" AND NOT CMAKE_MATCH_1 IN_LIST exported)
      list(APPEND unbound ${CMAKE_MATCH_1})
    endif()
  endforeach()
endif()

set(faults "")
foreach(kind unexpected missing unbound)
  if(${kind})
    list(JOIN ${kind} "\n  " shown)
    string(APPEND faults "${kind}:\n  ${shown}\n")
  endif()
endforeach()
if(faults)
  message(FATAL_ERROR "${PROGRAM} (unexpected: exported, not a host function of hostapi/; "
    "missing: a host function not exported; unbound: what the lookup library needs and the "
    "program lacks):\n${faults}")
endif()
list(LENGTH exported count)
message(STATUS "${PROGRAM} exports exactly the ${count} host names of hostapi/")
