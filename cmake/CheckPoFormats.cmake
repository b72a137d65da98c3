# cmake -DPO=po/de.po -P CheckPoFormats.cmake
# Fails, naming each fault "PO:LINE: ...", when a translation's printf conversions differ from
# its English text's (PoFormats.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/PoFormats.cmake)
po_format_faults("${PO}" faults)
foreach(fault IN LISTS faults)
  message("${fault}")
endforeach()
if(faults)
  message(FATAL_ERROR "${PO}: the translations' conversions differ from the English texts'")
endif()
