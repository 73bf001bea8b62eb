# The layering check over small trees, one planted include each: it must
# refuse each include that breaks a rule, naming the file and the line, and
# let through the includes the rules allow.
#   cmake -DCHECK=check_layers.cmake -DSCRATCH=FOLDER -P check_layers_test.cmake
cmake_minimum_required(VERSION 3.24)

# FILE | the include line | "" when it is allowed, else what the check says.
set(cases
  "common/planted.h|#include \"lookups/store_session.h\"|common/ is below lookups/"
  "picklist/planted.cpp|#include \"lookups/lookup_screen.h\"|picklist/ is below lookups/"
  "concheck/deep/planted.cpp|#include \"lookups/x.h\"|concheck/ is below lookups/"
  "lookups/planted.cpp|#include \"host/store/connection.h\"|the library never includes host/"
  "hostapi/planted.h|#include <tests/fixture/x.h>|the library never includes tests/"
  "include/planted.h|  #  include \"bench/bench_host.h\"|the library never includes bench/"
  "common/planted.cpp|#include \"../host/text/host_charset.h\"|the library never includes host/"
  "host/labdesk/planted.cpp|#include \"tests/fixture/x.h\"|host/ never includes tests/"
  "host/store/planted.cpp|#include \"bench/row_store.h\"|host/ never includes bench/"
  "host/store/planted.cpp|#include \"../../bench/row_store.h\"|host/ never includes bench/"
  "lookups/planted.cpp|#include \"common/host_record.h\"|"
  "lookups/planted.cpp|#include \"picklist/list_view.h\"|"
  "host/labdesk/planted.cpp|#include \"common/host_record.h\"|"
  "host/labdesk/planted.cpp|#include \"host/store/connection.h\"|through labhost/ headers only"
  "host/labdesk/planted.cpp|#include \"../store/connection.h\"|through labhost/ headers only"
  "host/labdesk/planted.cpp|#include \"labhost/configured_store.h\"|"
  "host/labdesk/planted.cpp|#include \"host/screen/screen_control.h\"|"
  "hostcheck/planted.cpp|#include \"host/store/connection.h\"|hostcheck/ meets a host through hostapi/ only"
  "hostcheck/planted.cpp|#include \"../tests/host/store/temp_database.h\"|hostcheck/ meets a host through hostapi/ only"
  "hostcheck/planted.cpp|#include \"bench/bench_host.h\"|hostcheck/ meets a host through hostapi/ only"
  "hostcheck/planted.cpp|#include \"hostapi/sample_store.h\"|"
  "common/planted.cpp|// #include \"host/store/connection.h\"|"
  "common/planted.cpp|#include <vector>|")

set(failures 0)
set(number 0)
foreach(case IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 include_line)
  list(LENGTH fields field_count)
  set(expected "")
  if(field_count GREATER 2)
    list(GET fields 2 expected)
  endif()

  set(tree "${SCRATCH}/case${number}")
  file(REMOVE_RECURSE "${tree}")
  # A bracket and semicolons above the include: the line count must hold.
  file(WRITE "${tree}/${file}" "// planted [\nint a[2] = {1, 2};\n\n${include_line}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message("case ${number}: ${file} with '${include_line}' was refused:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  else()
    string(FIND "${output}" "${file}:4: includes" at_line)
    string(FIND "${output}" "${expected}" with_reason)
    if(result EQUAL 0 OR at_line EQUAL -1 OR with_reason EQUAL -1)
      message("case ${number}: ${file} with '${include_line}' not refused at line 4 "
              "as '${expected}':\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
  file(REMOVE_RECURSE "${tree}")
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the layering check went wrong")
endif()
