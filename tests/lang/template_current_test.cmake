# cmake -DXGETTEXT=xgettext -DMSGCMP=msgcmp -DSOURCE_DIR=... -DWORK=folder
#       -P template_current_test.cmake
# po/kesmora-patcher.pot holds the texts that the code marks, no more and no fewer, and every
# catalogue holds each of them, if only untranslated or fuzzy.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DXGETTEXT=${XGETTEXT} -DSOURCE_DIR=${SOURCE_DIR} -DVERSION=0
          -DOUTPUT=${WORK}/code.pot -P "${SOURCE_DIR}/cmake/MakeTemplate.cmake"
  RESULT_VARIABLE result
  ERROR_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the template could not be made from the code")
endif()
set(template "${SOURCE_DIR}/po/kesmora-patcher.pot")
# msgcmp DEFINITIONS REFERENCE: each text of REFERENCE is in DEFINITIONS.
foreach(pair "${template};${WORK}/code.pot" "${WORK}/code.pot;${template}")
  list(GET pair 0 definitions)
  list(GET pair 1 reference)
  execute_process(COMMAND "${MSGCMP}" --use-untranslated "${definitions}" "${reference}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "po/kesmora-patcher.pot and the code's texts differ: run make update-po")
  endif()
endforeach()
file(GLOB catalogues "${SOURCE_DIR}/po/*.po")
foreach(catalogue IN LISTS catalogues)
  execute_process(
    COMMAND "${MSGCMP}" --use-untranslated --use-fuzzy "${catalogue}" "${template}"
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${catalogue} lacks texts of po/kesmora-patcher.pot: run make update-po")
  endif()
endforeach()
