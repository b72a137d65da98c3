# The defences that Debian builds its own packages with, in every build type, and their
# counterparts for Windows. The page (Emscripten) runs in the browser's sandbox and takes none.
if(EMSCRIPTEN)
  return()
endif()

# Options for the compilers only: the resource compiler takes none of them.
set(kesmora_c_cxx "$<COMPILE_LANGUAGE:C,CXX>")

# A canary before each return address of a function with arrays or address-taken locals. On
# Windows it is a link option too, so that MinGW links its handler from libssp, statically like
# the rest; glibc has its own.
add_compile_options("$<${kesmora_c_cxx}:-fstack-protector-strong>")
if(WIN32)
  add_link_options(-fstack-protector-strong)
endif()

# Checked copies of the C library's string and memory calls. glibc's checks need optimisation,
# and warn without it (the sanitize preset is Debug); with the sanitizers the checked copies
# would also slip past AddressSanitizer's own interceptors, so those builds leave them out.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Debug" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
  if(WIN32)
    # MinGW-w64's headers know levels 1 and 2.
    add_compile_options("$<${kesmora_c_cxx}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  else()
    add_compile_options("$<${kesmora_c_cxx}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=3>")
  endif()
endif()

if(WIN32)
  # binutils' defaults (dynamic base with relocations, high-entropy ASLR, NX) stay. The headers
  # state the oldest Windows whose DLLs export all that the programs import: Windows 7. An older
  # Windows then refuses to start them as made for a newer one, rather than stopping at the
  # first function it lacks.
  add_link_options(-Wl,--major-subsystem-version,6,--minor-subsystem-version,1
                   -Wl,--major-os-version,6,--minor-os-version,1)
else()
  # A probe of each page of a large stack frame, so that no allocation jumps the guard page;
  # control-flow markers for CPUs that enforce them; and relocations resolved at start-up and
  # then made read-only (full RELRO).
  add_compile_options("$<${kesmora_c_cxx}:-fstack-clash-protection;-fcf-protection>")
  add_link_options(-Wl,-z,relro,-z,now)
endif()
