# cmake -DMSGFMT=msgfmt -DPO=po/de.po -DMO=de.mo -P BuildCatalogue.cmake
# Compiles the catalogue PO into MO after msgfmt's checks (--check-format, --check) and ours of
# the conversions' order (PoFormats.cmake). A catalogue that fails any leaves no MO, and each
# fault is named "PO:LINE: ...".
include(${CMAKE_CURRENT_LIST_DIR}/PoFormats.cmake)

file(REMOVE "${MO}")
execute_process(COMMAND "${MSGFMT}" --check-format --check -o "${MO}.part" "${PO}"
  RESULT_VARIABLE msgfmt_result)
po_format_faults("${PO}" faults)
foreach(fault IN LISTS faults)
  message("${fault}")
endforeach()
if(NOT msgfmt_result EQUAL 0 OR faults)
  file(REMOVE "${MO}.part")
  message(FATAL_ERROR "${PO}: the catalogue has faults, each named above with its line")
endif()
file(RENAME "${MO}.part" "${MO}")
