# Reading the library's export list (lookups/export_list.h), for the checks
# of tests/library: include() it, then lablookup_read_export_list(FILE OUT).
include_guard(GLOBAL)

# The names of the X(name) entries of the macro's definition, in order. Its
# lines end in "\", which file(STRINGS) would read as escapes: the text is
# read whole.
function(lablookup_read_export_list file out)
  file(READ "${file}" text)
  string(FIND "${text}" "#define LABLOOKUP_EXPORT_LIST(X)" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "no #define LABLOOKUP_EXPORT_LIST(X) in ${file}")
  endif()
  string(SUBSTRING "${text}" ${start} -1 text)
  string(REGEX MATCHALL "X\\([A-Za-z_][A-Za-z0-9_]*\\)" entries "${text}")
  set(names "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^X\\(([A-Za-z0-9_]+)\\)$" "\\1" name "${entry}")
    list(APPEND names ${name})
  endforeach()
  if(NOT names)
    message(FATAL_ERROR "no X(name) entries found in ${file}")
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()
