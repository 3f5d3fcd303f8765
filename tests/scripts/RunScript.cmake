# Runs one desktop script with the real binary in its own home and checks what it did.
#
# The script's first line names the scenario as "# desktop: NAME.json": one in tests/scripts/scenarios/,
# else in resources/scenarios/ (the built-in default desktop without such a line). Further comment lines at the top may say:
#   # exit: N            the exit code the run must end with (0 by default)
#   # command: ARGS      run the program with these arguments instead of the script (--home is kept)
#   # unset: VAR ...     run without these environment variables
#   # arguments: ARGS    further arguments for the program in the scripted run (after the script)
#   # defaults: JSON     the defaults stored when the run starts: a JSON dictionary on one line
#   # stderr: empty      the run must write nothing to standard error
# Beside the script, NAME.expected holds the exact standard output the run must print, and NAME.stderr
# lines that must each appear in its standard error. A screenshot the script writes to a relative path
# lands in the home; one whose file name has a reference in tests/scripts/reference/ is compared with it.
# With BRISEL_UPDATE_REFERENCES=1 the run writes the expected outputs and the references instead.
file(REMOVE_RECURSE ${HOME_DIR})
file(MAKE_DIRECTORY ${HOME_DIR})
get_filename_component(script_dir ${SCRIPT} DIRECTORY)
get_filename_component(script_name ${SCRIPT} NAME_WE)

file(STRINGS ${SCRIPT} header_lines REGEX "^#")
file(STRINGS ${SCRIPT} first_line LIMIT_COUNT 1)
set(args --home ${HOME_DIR} --script ${SCRIPT})
if(first_line MATCHES "^# desktop: (.+)$")
    # Scenarios made for one script live in tests/scripts/scenarios/; the shared ones in resources/.
    if(EXISTS ${script_dir}/scenarios/${CMAKE_MATCH_1})
        list(PREPEND args --desktop ${script_dir}/scenarios/${CMAKE_MATCH_1})
    else()
        list(PREPEND args --desktop ${SCENARIOS}/${CMAKE_MATCH_1})
    endif()
endif()
set(expected_exit 0)
set(quiet FALSE)
foreach(line IN LISTS header_lines)
    if(line MATCHES "^# exit: ([0-9]+)$")
        set(expected_exit ${CMAKE_MATCH_1})
    elseif(line MATCHES "^# command:(.*)$")
        separate_arguments(command_args UNIX_COMMAND "${CMAKE_MATCH_1}")
        set(args --home ${HOME_DIR} ${command_args})
    elseif(line MATCHES "^# arguments:(.*)$")
        separate_arguments(extra_args UNIX_COMMAND "${CMAKE_MATCH_1}")
        list(APPEND args ${extra_args})
    elseif(line MATCHES "^# defaults: (.+)$")
        file(WRITE ${HOME_DIR}/.config/brisel/defaults.json "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^# stderr: empty$")
        set(quiet TRUE)
    elseif(line MATCHES "^# unset: (.+)$")
        separate_arguments(unset_vars UNIX_COMMAND "${CMAKE_MATCH_1}")
        foreach(var IN LISTS unset_vars)
            unset(ENV{${var}})
        endforeach()
    endif()
endforeach()

execute_process(COMMAND ${BRISEL} ${args} WORKING_DIRECTORY ${HOME_DIR} TIMEOUT 120
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc STREQUAL expected_exit)
    message(FATAL_ERROR "script ended with ${rc}, expected ${expected_exit}\n--- stdout\n${out}\n--- stderr\n${err}")
endif()

set(expected_file ${script_dir}/${script_name}.expected)
if(EXISTS ${expected_file} AND "$ENV{BRISEL_UPDATE_REFERENCES}" STREQUAL "1")
    file(WRITE ${expected_file} "${out}")
elseif(EXISTS ${expected_file})
    file(READ ${expected_file} expected)
    if(NOT out STREQUAL expected)
        file(WRITE ${HOME_DIR}/actual.out "${out}")
        message(FATAL_ERROR "standard output differs from ${expected_file}\n"
                            "--- expected\n${expected}--- actual (also in ${HOME_DIR}/actual.out)\n${out}"
                            "--- stderr\n${err}")
    endif()
endif()

if(quiet AND NOT err STREQUAL "")
    message(FATAL_ERROR "standard error is not empty\n--- stderr\n${err}")
endif()

set(stderr_file ${script_dir}/${script_name}.stderr)
if(EXISTS ${stderr_file})
    file(STRINGS ${stderr_file} wanted_lines)
    foreach(wanted IN LISTS wanted_lines)
        string(FIND "${err}" "${wanted}" found)
        if(found EQUAL -1)
            message(FATAL_ERROR "standard error lacks \"${wanted}\"\n--- stderr\n${err}")
        endif()
    endforeach()
endif()

file(GLOB shots ${HOME_DIR}/*.png)
foreach(shot IN LISTS shots)
    get_filename_component(shot_name ${shot} NAME)
    set(reference ${script_dir}/reference/${shot_name})
    if("$ENV{BRISEL_UPDATE_REFERENCES}" STREQUAL "1")
        file(COPY_FILE ${shot} ${reference})
    elseif(EXISTS ${reference})
        execute_process(COMMAND ${IMAGE_COMPARE} ${shot} ${reference} RESULT_VARIABLE compare_rc
                        OUTPUT_VARIABLE compare_out ERROR_VARIABLE compare_out)
        if(NOT compare_rc EQUAL 0)
            message(FATAL_ERROR "${shot_name} differs from its reference\n${compare_out}")
        endif()
    endif()
endforeach()
