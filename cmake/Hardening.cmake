# Debian's package hardening flags, in every build type, and their Windows counterparts. The
# page (Emscripten) runs in the browser's sandbox and takes none.
if(EMSCRIPTEN)
  return()
endif()

# For the compilers only; the resource compiler takes none of these options.
set(kesmora_c_cxx "$<COMPILE_LANGUAGE:C,CXX>")

# A stack canary in each function with arrays or address-taken locals. On Windows it is a link
# option too, so MinGW links libssp's handler statically; glibc has its own.
add_compile_options("$<${kesmora_c_cxx}:-fstack-protector-strong>")
if(WIN32)
  add_link_options(-fstack-protector-strong)
endif()

# Checked versions of the C library's string and memory calls. glibc's checks need
# optimisation and warn without it (the sanitize preset is Debug). They would also bypass
# AddressSanitizer's interceptors, so sanitizer builds leave them out.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  if(WIN32)
    # MinGW-w64's headers know levels 1 and 2.
    add_compile_options("$<${kesmora_c_cxx}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  else()
    add_compile_options("$<${kesmora_c_cxx}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
  endif()
endif()

if(WIN32)
  # binutils' defaults stay (dynamic base with relocations, high-entropy ASLR, NX). The header
  # names Windows 7, the oldest whose DLLs export all the programs import, so an older Windows
  # refuses to start them cleanly instead of failing at the first missing function.
  add_link_options(-Wl,--major-subsystem-version,6,--minor-subsystem-version,1
                   -Wl,--major-os-version,6,--minor-os-version,1)
else()
  # Stack-clash probes, so no large frame jumps the guard page; control-flow markers for CPUs
  # that enforce them; and full RELRO (relocations resolved at start-up, then read-only).
  add_compile_options("$<${kesmora_c_cxx}:-fstack-clash-protection;-fcf-protection>")
  add_link_options(-Wl,-z,relro,-z,now)
endif()
