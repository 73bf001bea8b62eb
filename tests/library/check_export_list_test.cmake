# The export list's check over copies of its four files, one planted
# difference each: a name added to or left out of the list, the header, the
# version script or the symbols file. Each must fail the check, which names
# the name and the file; the copies as they stand must pass.
#   cmake -DCHECK=check_export_list.cmake -DSOURCE=SOURCE_DIR -DSCRATCH=FOLDER
#         -P check_export_list_test.cmake
cmake_minimum_required(VERSION 3.24)

set(files
  LIST lookups/export_list.h
  HEADER include/lablookup.h
  MAP lookups/exports.map
  SYMBOLS debian/liblablookup0.symbols)

# FILE | the text replaced | its replacement | what the check must say
# ("@FILE@" stands for the copy of FILE, "@SEMI@" for a semicolon, which
# would split a CMake list).
set(cases
  "LIST|X(lookup_sample)|X(lookup_sample) X(lookup_extra)|lookup_extra: in the export list, not in @HEADER@"
  "LIST|X(lookup_sample)|X(lookup_sample) X(lookup_extra)|lookup_extra: in the export list, not in @MAP@"
  "LIST|X(lookup_sample)|X(lookup_sample) X(lookup_extra)|lookup_extra: in the export list, not in @SYMBOLS@"
  "LIST|X(lookup_patient_visit)||lookup_patient_visit: in @HEADER@, not in the export list"
  "HEADER|LABLOOKUP_API int32_t CheckConProc(|LABLOOKUP_API int32_t lookup_extra(void)@SEMI@\nLABLOOKUP_API int32_t CheckConProc(|lookup_extra: in @HEADER@, not in the export list"
  "HEADER|LABLOOKUP_API uint32_t lookup_patient_visit(|uint32_t lookup_patient_visit(|lookup_patient_visit: in the export list, not in @HEADER@"
  "MAP|global:|global:\n    lookup_extra@SEMI@|lookup_extra: in @MAP@, not in the export list"
  "MAP|    lookup_sample@SEMI@\n||lookup_sample: in the export list, not in @MAP@"
  "SYMBOLS| CheckConProc@| lookup_extra@LABLOOKUP_0 0.2.0\n CheckConProc@|lookup_extra: in @SYMBOLS@, not in the export list"
  "SYMBOLS| ModifyResultRecord@| Gone@|ModifyResultRecord: in the export list, not in @SYMBOLS@")

# Copies of the four files into `folder`; the copies' paths in copy_<KEY>.
function(copy_files folder)
  file(REMOVE_RECURSE "${folder}")
  set(pairs ${files})
  while(pairs)
    list(POP_FRONT pairs key path)
    get_filename_component(name "${path}" NAME)
    file(COPY "${SOURCE}/${path}" DESTINATION "${folder}")
    set(copy_${key} "${folder}/${name}" PARENT_SCOPE)
  endwhile()
endfunction()

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DLIST=${copy_LIST} -DHEADER=${copy_HEADER}
      -DMAP=${copy_MAP} -DSYMBOLS=${copy_SYMBOLS} -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  # CMake wraps a long message at a blank: each run of blanks is one.
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(failures 0)
copy_files("${SCRATCH}/as-they-stand")
run_check(result output)
if(NOT result EQUAL 0)
  message("the unchanged copies fail the check:\n${output}")
  math(EXPR failures "${failures} + 1")
endif()

set(number 0)
foreach(case IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 key)
  list(GET fields 1 before)
  list(GET fields 2 after)
  list(GET fields 3 expected)
  string(REPLACE "@SEMI@" ";" before "${before}")
  string(REPLACE "@SEMI@" ";" after "${after}")
  copy_files("${SCRATCH}/case${number}")
  file(READ "${copy_${key}}" text)
  string(FIND "${text}" "${before}" at)
  if(at EQUAL -1)
    message("case ${number}: '${before}' is not in ${copy_${key}}: the case plants nothing")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  string(REPLACE "${before}" "${after}" text "${text}")
  file(WRITE "${copy_${key}}" "${text}")
  foreach(other LIST HEADER MAP SYMBOLS)
    string(REPLACE "@${other}@" "${copy_${other}}" expected "${expected}")
  endforeach()

  run_check(result output)
  string(FIND "${output}" "${expected}" said)
  if(result EQUAL 0 OR said EQUAL -1)
    message("case ${number} (${key}: '${before}' made '${after}'): expected a failure saying "
            "'${expected}', got (${result}):\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the export list's check went wrong")
endif()
message(STATUS "the export list's check refused all ${number} planted differences")
