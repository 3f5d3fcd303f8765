# Runs one desktop script with the real binary in its own home; the scenario is named on the script's
# first line as "# desktop: NAME.json" (the default desktop otherwise).
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(args --home ${HOME_DIR} --script ${SCRIPT})
if(first_line MATCHES "^# desktop: (.+)$")
    list(PREPEND args --desktop ${SCENARIOS}/${CMAKE_MATCH_1})
endif()
execute_process(COMMAND ${BRISEL} ${args} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "script failed (${rc})\n${out}\n${err}")
endif()
