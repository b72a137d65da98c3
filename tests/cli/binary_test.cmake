# The built kesmora-patch program itself, on a fresh sample folder: detection and the new file,
# a target patched before, another edition chosen, usage errors and the world map's delays, with
# their exit statuses; then a first run in a folder without the game.
#
#   cmake -DPROGRAM=... -DSAMPLE_MAKER=... -DFOLDER=... [-DEMULATOR=...] -P binary_test.cmake
#
# EMULATOR runs Windows programs (under Wine) when the build is for Windows.

include(${CMAKE_CURRENT_LIST_DIR}/../support/program_run.cmake)

make_sample_folder()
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
expect_match("${err}" "already holds the main patch of \\[US 1\\.02D\\] at 1280x1024, world map slowed to 40000: ")

# Another edition chosen: the job's messages, then the edition that fits.
run(1 --edition uk)
expect_match("${err}" "^Patch 1: patch did not match data from file\r?\nFailed to apply patch\r?\n")
expect_match("${err}" "\nKesmora\\.exe is the US 1\\.02D edition: run kesmora-patch again with -E us\\.\r?\n$")

run(2 --resolution 1280x1000)
expect_match("${err}" "Run 'kesmora-patch --help'")

# The world map's delay: only what the dialog's slider can give, else a usage error that names
# the slider's range and leaves the folder as it was.
function(folder_state state)
  file(GLOB files ${FOLDER}/*)
  set(listed)
  foreach(name ${files})
    file(SHA256 ${name} hash)
    file(TIMESTAMP ${name} time "%s")
    list(APPEND listed "${name} ${hash} ${time}")
  endforeach()
  set(${state} "${listed}" PARENT_SCOPE)
endfunction()
folder_state(before)
foreach(value -1 0 0010 19999 20000001 99999999999)
  foreach(form "--slow-world-map=${value}" "-w=${value}")
    run(2 ${form})
    expect_match("${err}" "^kesmora-patch: --slow-world-map takes a delay from 20000 to 20000000\r?\n")
  endforeach()
endforeach()
folder_state(after)
if(NOT after STREQUAL before)
  message(FATAL_ERROR "a refused delay changed the folder:\n${before}\nto\n${after}")
endif()

file(GLOB made ${FOLDER}/Kesmora.exe.*.exe)
list(LENGTH made count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one new file, found: ${made}")
endif()

# The slider's lowest and highest delay in two ways of writing it, and -w=N.
foreach(case "1 20000;--slow-world-map=20000" "2 20000000;-w;20000000" "3 40000;-w=40000")
  list(POP_FRONT case expected)
  separate_arguments(expected)
  list(GET expected 0 number)
  list(GET expected 1 delay)
  run(0 -q ${case})
  run(0 identify Kesmora.exe.00${number}.exe)
  expect_match("${out}" "with the world map slowed to ${delay}\\.")
endforeach()

# Without the game: the job's message, then where each file was looked for, in the folder as the
# program knows it (Wine's drive Z: for a Windows program), and how to point elsewhere. Its output
# goes to files here, so it never waits for Enter.
file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
run(1)
set(shown "${FOLDER}")
if(EMULATOR)
  string(REPLACE "/" "\\" shown "Z:${FOLDER}")
endif()
set(expected "Kesmora.exe not found.
Looked for Kesmora.exe in ${shown}
Looked for patchData.ini in ${shown}
Looked for customOffsets.ini in ${shown}
Run kesmora-patch in the game's folder, or give the files' paths with --exe, --patch-file or --offsets.
")
string(REPLACE "\r\n" "\n" shown_err "${err}")
if(NOT shown_err STREQUAL expected OR NOT out STREQUAL "")
  message(FATAL_ERROR "in a folder without the game, expected on standard error:\n${expected}"
                      "got:\n${err}\nand on standard output:\n${out}")
endif()
file(REMOVE_RECURSE ${FOLDER})
