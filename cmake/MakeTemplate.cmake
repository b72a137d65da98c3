# cmake -DXGETTEXT=xgettext -DSOURCE_DIR=. -DVERSION=1.0.0 -DOUTPUT=po/kesmora-patcher.pot
#       -P MakeTemplate.cmake
# Writes the catalogues' template: the texts marked N_() in the C++ files that po/POTFILES
# names, then those marked _() in its JavaScript files (*.js). An OUTPUT that differs only in
# its date is left as it is.
file(STRINGS "${SOURCE_DIR}/po/POTFILES" sources REGEX "^[^#]")
set(script_sources ${sources})
list(FILTER sources EXCLUDE REGEX "[.]js$")
list(FILTER script_sources INCLUDE REGEX "[.]js$")
set(made "${OUTPUT}.new")
set(common_options --from-code=UTF-8 --package-name=kesmora-patcher --package-version=${VERSION}
    "--copyright-holder=The Kesmora Patcher developers"
    --msgid-bugs-address=https://kesmora-patcher.example/ "--output=${made}")
execute_process(
  COMMAND "${XGETTEXT}" --language=C++ --keyword= --keyword=N_ ${common_options} ${sources}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE result)
if(result EQUAL 0 AND script_sources)
  # xgettext reads what it joins in the charset that its header names.
  file(READ "${made}" cxx_template)
  string(REPLACE "charset=CHARSET" "charset=UTF-8" cxx_template "${cxx_template}")
  file(WRITE "${made}" "${cxx_template}")
  execute_process(
    COMMAND "${XGETTEXT}" --language=JavaScript --keyword= --keyword=_ --join-existing
            ${common_options} ${script_sources}
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result)
endif()
if(NOT result EQUAL 0)
  file(REMOVE "${made}")
  message(FATAL_ERROR "xgettext failed")
endif()
file(READ "${made}" template)
file(REMOVE "${made}")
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
