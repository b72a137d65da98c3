# cmake -DXGETTEXT=xgettext -DSOURCE_DIR=. -DVERSION=1.0.0 -DOUTPUT=po/kesmora-patcher.pot
#       -P MakeTemplate.cmake
# Writes the catalogues' template: the texts marked N_() in the files that po/POTFILES names.
# An OUTPUT that differs only in its date is left as it is.
execute_process(
  COMMAND "${XGETTEXT}" --language=C++ --keyword= --keyword=N_ --from-code=UTF-8
          --package-name=kesmora-patcher --package-version=${VERSION}
          "--copyright-holder=The Kesmora Patcher developers"
          --msgid-bugs-address=https://kesmora-patcher.example/
          --files-from=po/POTFILES --output=-
  WORKING_DIRECTORY "${SOURCE_DIR}"
  OUTPUT_VARIABLE template
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "xgettext failed")
endif()
string(REGEX REPLACE "^# SOME DESCRIPTIVE TITLE[.]" "# The texts that players read in Kesmora Patcher."
       template "${template}")
string(REPLACE "charset=CHARSET" "charset=UTF-8" template "${template}")

set(date_line "\"POT-Creation-Date: [^\n]*\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  string(REGEX REPLACE "${date_line}" "" old_undated "${old}")
  string(REGEX REPLACE "${date_line}" "" new_undated "${template}")
  if(old_undated STREQUAL new_undated)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${template}")
