# The built kesmora-patch program itself, on a fresh sample folder: detection and the new file,
# a target patched before, and a usage error, with their exit statuses.
#
#   cmake -DPROGRAM=... -DSAMPLE_MAKER=... -DFOLDER=... [-DEMULATOR=...] -P binary_test.cmake
#
# EMULATOR runs Windows programs (under Wine) when the build is for Windows.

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

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
execute_process(COMMAND ${EMULATOR} ${SAMPLE_MAKER} . WORKING_DIRECTORY ${FOLDER} OUTPUT_QUIET
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make-sample-game failed: ${status}")
endif()
file(READ ${FOLDER}/Kesmora.exe target HEX)

run(0 --edition auto --resolution 1280x1024 --slow-world-map)
expect_match("${out}" "^Detected edition: US 1\\.02D\r?\n")
expect_match("${out}" "\r?\nKesmora\\.exe\\.000\\.exe\r?\n$")
file(READ ${FOLDER}/Kesmora.exe.000.exe patched HEX)
file(READ ${FOLDER}/Kesmora.exe after HEX)
string(LENGTH "${patched}" patched_length)
string(LENGTH "${target}" target_length)
if(NOT patched_length EQUAL target_length OR patched STREQUAL target OR NOT after STREQUAL target)
  message(FATAL_ERROR "the new file is not a patched copy, or the target changed")
endif()

run(3 --exe Kesmora.exe.000.exe --dry-run)
expect_match("${err}" "already holds the main patch of \\[US 1\\.02D\\]")

run(2 --resolution 1280x1000)
expect_match("${err}" "Run 'kesmora-patch --help'")

file(GLOB made ${FOLDER}/Kesmora.exe.*.exe)
list(LENGTH made count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one new file, found: ${made}")
endif()
file(REMOVE_RECURSE ${FOLDER})
