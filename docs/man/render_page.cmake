# One scdoc page to roff, with the project's version in its footer:
#   cmake -DSCDOC=scdoc -DSOURCE=x.1.scd -DOUTPUT=x.1 -DVERSION=0.2.0 -P render_page.cmake
# The page is written whole or not at all, so a failed run leaves no page
# that a later build would take as done.
file(READ ${SOURCE} text)
string(REPLACE "@LABLOOKUP_VERSION@" "${VERSION}" text "${text}")
set(configured ${OUTPUT}.scd)
file(WRITE ${configured} "${text}")
execute_process(COMMAND ${SCDOC}
  INPUT_FILE ${configured}
  OUTPUT_FILE ${OUTPUT}.tmp
  ERROR_VARIABLE error
  RESULT_VARIABLE result)
file(REMOVE ${configured})
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "scdoc failed on ${SOURCE}: ${error}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
