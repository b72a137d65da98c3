# The built kesmora-patch's maintainer subcommands on a fresh sample folder, with their exit
# statuses: lint finds nothing, diff makes a section the job reads back (also through
# --output), identify names what the job made. Under Wine for the Windows build, where
# standard output writes CR LF.
#
#   cmake -DPROGRAM=... -DSAMPLE_MAKER=... -DFOLDER=... [-DEMULATOR=...] -P maintainer_binary_test.cmake

include(${CMAKE_CURRENT_LIST_DIR}/../support/program_run.cmake)
make_sample_folder()

run(0 lint --strict)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "lint found something in the sample data:\n${out}")
endif()

run(0 --resolution 1600x1200 --slow-world-map=80000)
run(0 identify Kesmora.exe.000.exe)
expect_match("${out}" "^Kesmora\\.exe\\.000\\.exe is a copy patched with section \\[US 1\\.02D\\] at "
                      "1600x1200, with the world map slowed to 80000\\.\r?\n$")

# The main patch alone, back from the copy, as a patch file of its own.
execute_process(COMMAND ${EMULATOR} ${PROGRAM} diff Kesmora.exe Kesmora.exe.000.exe
                        --section "US 1.02D" --without-edits
  WORKING_DIRECTORY ${FOLDER} RESULT_VARIABLE status OUTPUT_FILE ${FOLDER}/section.ini)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "diff: exit status ${status}")
endif()
run(0 lint --strict section.ini)
# --output writes the same lines in single bytes, with LF line ends on every system, where no
# shell comes between.
run(0 diff Kesmora.exe Kesmora.exe.000.exe --section "US 1.02D" --without-edits
      --output section-o.ini)
if(NOT out STREQUAL "")
  message(FATAL_ERROR "diff --output wrote to standard output too:\n${out}")
endif()
file(READ ${FOLDER}/section.ini through_stdout)
file(READ ${FOLDER}/section-o.ini through_output)
string(REPLACE "\r\n" "\n" through_stdout "${through_stdout}")
if(NOT through_output STREQUAL through_stdout OR through_output MATCHES "\r")
  message(FATAL_ERROR "diff --output wrote:\n${through_output}\nnot:\n${through_stdout}")
endif()
run(0 --patch-file section.ini --edition us --resolution 800x600)
run(0 identify Kesmora.exe.001.exe)
expect_match("${out}" "^Kesmora\\.exe\\.001\\.exe is a copy patched with section \\[US 1\\.02D\\] at "
                      "800x600, with the world map not slowed\\.\r?\n$")

run(1 identify patchData.ini)
expect_match("${out}" "^patchData\\.ini is unknown")
run(1 diff Kesmora.exe patchData.ini)
run(2 diff Kesmora.exe)
file(REMOVE_RECURSE ${FOLDER})
