# cmake -DMSGFMT=msgfmt -DSOURCE_DIR=... -DCATALOGUE=name.po -DWORK=folder
#       [-DFAULT=regex] -P catalogue_build_test.cmake
# Builds a copy of the catalogue tests/lang/po/CATALOGUE in WORK as the build does
# (cmake/BuildCatalogue.cmake). Without FAULT, it must compile; with FAULT, the build must fail,
# say FAULT (a regular expression, such as "name.po:12: "), and leave no compiled catalogue.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${SOURCE_DIR}/tests/lang/po/${CATALOGUE}" DESTINATION "${WORK}")
get_filename_component(language "${CATALOGUE}" NAME_WE)
execute_process(
  COMMAND "${CMAKE_COMMAND}" -DMSGFMT=${MSGFMT} -DPO=${CATALOGUE} -DMO=${language}.mo
          -P "${SOURCE_DIR}/cmake/BuildCatalogue.cmake"
  WORKING_DIRECTORY "${WORK}"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
message("${output}")
if(NOT DEFINED FAULT)
  if(NOT result EQUAL 0 OR NOT EXISTS "${WORK}/${language}.mo")
    message(FATAL_ERROR "${CATALOGUE} did not compile")
  endif()
  return()
endif()
if(result EQUAL 0)
  message(FATAL_ERROR "${CATALOGUE} compiled, but should have failed with ${FAULT}")
endif()
if(NOT output MATCHES "${FAULT}")
  message(FATAL_ERROR "${CATALOGUE} failed, but without ${FAULT}")
endif()
if(EXISTS "${WORK}/${language}.mo" OR EXISTS "${WORK}/${language}.mo.part")
  message(FATAL_ERROR "${CATALOGUE} failed, but left a compiled catalogue")
endif()
