# Fails when a shipped binary exports one of the test-only screen controls
# (each LABHOST_SCREEN_API declaration of screen_hooks.h), or when the
# test-only library does not export them all: then the names or the reading
# of the symbols went wrong, and the first half would prove nothing.
#   cmake -DNM=nm -DHOOKS=screen_hooks.h -DTESTING=liblabhost_screen_testing.so
#         -DSHIPPED="liblabhost_screen.so;labdesk" -P check_no_test_hooks.cmake
cmake_minimum_required(VERSION 3.24)

# "LABHOST_SCREEN_API std::size_t open_window_count();"
file(STRINGS "${HOOKS}" declarations REGEX "^LABHOST_SCREEN_API [^(]*[ *&][a-z_]+\\(")
set(hooks "")
foreach(declaration IN LISTS declarations)
  string(REGEX REPLACE "^[^(]*[ *&]([a-z_]+)\\(.*" "\\1" name "${declaration}")
  list(APPEND hooks ${name})
endforeach()
if(NOT hooks)
  message(FATAL_ERROR "no LABHOST_SCREEN_API declarations in ${HOOKS}")
endif()

# The demangled names of the functions `binary` exports: "host::screen::reset()",
# "host::screen::last_definition_error[abi:cxx11]()".
function(exported_functions binary out)
  execute_process(COMMAND ${NM} -D -C --defined-only "${binary}"
    OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${binary}")
  endif()
  set(${out} "${symbols}" PARENT_SCOPE)
endfunction()

set(faults "")
exported_functions("${TESTING}" symbols)
foreach(hook IN LISTS hooks)
  if(NOT symbols MATCHES " host::screen::${hook}(\\[abi:[a-z0-9]+\\])?\\(")
    string(APPEND faults "  ${TESTING} does not export host::screen::${hook}\n")
  endif()
endforeach()
foreach(binary IN LISTS SHIPPED)
  exported_functions("${binary}" symbols)
  foreach(hook IN LISTS hooks)
    if(symbols MATCHES " host::screen::${hook}(\\[abi:[a-z0-9]+\\])?\\(")
      string(APPEND faults "  ${binary} exports the test-only host::screen::${hook}\n")
    endif()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "test-only screen controls:\n${faults}")
endif()
list(JOIN hooks ", " shown)
message(STATUS "no shipped binary exports ${shown}")
