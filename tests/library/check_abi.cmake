# Compares the built shared library's ABI with the baseline kept in abi/:
# fails on an incompatible change (or when abidiff cannot compare), reports
# a compatible one (an added function or variable) and passes.
#   cmake -DABIDW=abidw -DABIDIFF=abidiff -DLIBRARY=liblablookup.so
#         -DBASELINE=abi/liblablookup-x86_64.abi -DCURRENT=built.abi -P check_abi.cmake
# With -DUPDATE=ON it writes the library's ABI as the new baseline instead.

# The one way the ABI is written, for the baseline and the check alike: the
# exported interfaces only, without paths or source lines, so that moving
# code or building elsewhere changes nothing.
function(write_abi library out_file)
  execute_process(COMMAND ${ABIDW} --exported-interfaces-only --no-corpus-path
      --no-comp-dir-path --no-show-locs --out-file ${out_file} ${library}
    RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "abidw failed on ${library} (${status}): ${errors}")
  endif()
endfunction()

if(UPDATE)
  write_abi(${LIBRARY} ${BASELINE})
  message(STATUS "wrote the ABI baseline ${BASELINE}")
  return()
endif()
if(NOT EXISTS ${BASELINE})
  message(FATAL_ERROR "no ABI baseline ${BASELINE}; write one with the lablookup_abi_baseline target")
endif()
write_abi(${LIBRARY} ${CURRENT})

execute_process(COMMAND ${ABIDIFF} ${BASELINE} ${CURRENT}
  OUTPUT_VARIABLE report ERROR_VARIABLE report RESULT_VARIABLE status)
if(NOT status MATCHES "^[0-9]+$")
  message(FATAL_ERROR "abidiff did not run: ${status}")
endif()
# abidiff's status is a bit set: 1 error, 2 usage error, 4 ABI change,
# 8 incompatible ABI change. It leaves a changed parameter or return type
# at 4, yet for a C interface that breaks every caller: of the changes it
# reports, only added functions and variables are compatible.
math(EXPR failed "${status} & 11")
if(report MATCHES "[1-9][0-9]* (Removed|Changed)" OR report MATCHES "SONAME changed")
  set(failed 1)
endif()
if(failed)
  message(FATAL_ERROR "incompatible with ${BASELINE} (abidiff status ${status}):\n${report}")
endif()
if(status)
  message(STATUS "compatible ABI changes against ${BASELINE}:\n${report}")
else()
  message(STATUS "the ABI matches ${BASELINE}")
endif()
