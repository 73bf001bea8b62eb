# Writes the linker dynamic list of every function and object the hostapi/
# headers declare: what a program that holds the stand-in host exports for
# the lookup library to bind (cmake/ProgramLinking.cmake runs it at build time).
#   cmake -DCC=cc -DHEADERS=DIR -DOUTPUT=FILE -P WriteHostFunctionsList.cmake
#
# The headers are read as the C compiler preprocesses them, so that comments,
# macros and declarations over several lines never hide a name; what a header
# declares that this cannot read fails the build rather than going unexported.
cmake_minimum_required(VERSION 3.24)

file(GLOB headers ${HEADERS}/*.h)
if(NOT headers)
  message(FATAL_ERROR "no headers in ${HEADERS}")
endif()
get_filename_component(output_dir ${OUTPUT} DIRECTORY)
set(all_headers ${OUTPUT}.c)
set(includes "")
foreach(header IN LISTS headers)
  string(APPEND includes "#include \"${header}\"\n")
endforeach()
file(WRITE ${all_headers} "${includes}")
execute_process(COMMAND ${CC} -E -x c ${all_headers} OUTPUT_VARIABLE preprocessed
  RESULT_VARIABLE status ERROR_VARIABLE errors)
file(REMOVE ${all_headers})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CC} -E failed on the headers of ${HEADERS}:\n${errors}")
endif()

# CMake splits lists at ';' and keeps '[...]' together: both are spelled
# otherwise until the text is cut into lines and statements.
string(REPLACE ";" "<semicolon>" preprocessed "${preprocessed}")
string(REPLACE "[" "<" preprocessed "${preprocessed}")
string(REPLACE "]" ">" preprocessed "${preprocessed}")
string(REPLACE "\n" ";" lines "${preprocessed}")

# Only the lines that come from the headers themselves (the line markers
# name each line's file), not the system headers they include.
set(code "")
set(in_hostapi FALSE)
foreach(line IN LISTS lines)
  if(line MATCHES "^# [0-9]+ \"([^\"]*)\"")
    get_filename_component(from "${CMAKE_MATCH_1}" DIRECTORY)
    set(in_hostapi FALSE)
    if(from STREQUAL HEADERS)
      set(in_hostapi TRUE)
    endif()
  elseif(in_hostapi)
    string(APPEND code " ${line}")
  endif()
endforeach()

# Struct and enum bodies out, innermost first, then one statement at a time.
set(previous "")
while(NOT code STREQUAL previous)
  set(previous "${code}")
  string(REGEX REPLACE "{[^{}]*}" "" code "${code}")
endwhile()
string(REGEX REPLACE "[ \t\r]+" " " code "${code}")
string(REPLACE "<semicolon>" ";" statements "${code}")

set(identifier "[A-Za-z_][A-Za-z0-9_]*")
set(names "")
set(unread "")
foreach(statement IN LISTS statements)
  string(STRIP "${statement}" statement)
  if(statement STREQUAL "" OR statement MATCHES "^typedef "
     OR statement MATCHES "^(struct|union|enum)( ${identifier})?$")
    continue()
  endif()
  if(statement MATCHES "^(extern )?${identifier}[A-Za-z0-9_ *]*[ *](${identifier}) ?\\(")
    list(APPEND names ${CMAKE_MATCH_2})
  elseif(statement MATCHES "^extern [^()]*[ *](${identifier})( ?<[^>]*>)*$")
    list(APPEND names ${CMAKE_MATCH_1})
  else()
    list(APPEND unread "${statement}")
  endif()
endforeach()
if(unread)
  list(JOIN unread "\n  " shown)
  message(FATAL_ERROR "${HEADERS}: declarations this cannot read (write them as the others "
    "are, or teach ${CMAKE_CURRENT_LIST_FILE}):\n  ${shown}")
endif()
if(NOT names)
  message(FATAL_ERROR "no host functions found in ${HEADERS}")
endif()

list(SORT names)
list(REMOVE_DUPLICATES names)
list(JOIN names ";\n  " body)
file(MAKE_DIRECTORY ${output_dir})
file(WRITE ${OUTPUT}
  "/* The host functions of hostapi/*.h, made by cmake/WriteHostFunctionsList.cmake. */\n{\n  ${body};\n};\n")
