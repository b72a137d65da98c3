# Shared by the tests of the built kesmora-patch: running it in the test folder, checking its
# output, and a fresh sample game folder. Set PROGRAM, SAMPLE_MAKER, FOLDER and, for Windows
# programs, EMULATOR first.

# Runs the program with the arguments after `expected_status` and fails unless it exits with
# that status. Leaves its output in `out` and `err`.
function(run expected_status)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${ARGN}
    WORKING_DIRECTORY ${FOLDER}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "kesmora-patch ${ARGN}: exit status ${status}, expected "
                        "${expected_status}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_match text regex)
  if(NOT text MATCHES "${regex}")
    message(FATAL_ERROR "expected output matching \"${regex}\", got:\n${text}")
  endif()
endfunction()

# Empties FOLDER and writes the sample game into it.
function(make_sample_folder)
  file(REMOVE_RECURSE ${FOLDER})
  file(MAKE_DIRECTORY ${FOLDER})
  execute_process(COMMAND ${EMULATOR} ${SAMPLE_MAKER} . WORKING_DIRECTORY ${FOLDER} OUTPUT_QUIET
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "make-sample-game failed: ${status}")
  endif()
endfunction()
