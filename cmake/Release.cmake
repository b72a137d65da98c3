# Release builds: the same bytes from any build folder at any time, and a Linux program that
# runs on any x86-64 distribution. The Makefile's release targets turn both on.
option(KESMORA_REPRODUCIBLE "Leave build paths and time stamps out of the programs" OFF)
option(KESMORA_STATIC "Link the Linux programs statically (Windows ones always are)" OFF)

if(KESMORA_REPRODUCIBLE)
  # Paths in __FILE__ and debug information relative to the top of the sources. The build folder
  # comes last because it may lie inside the sources, and the last matching map wins.
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
  if(WIN32)
    # The PE header's time stamp would otherwise be the moment of linking.
    add_link_options(-Wl,--no-insert-timestamp)
  endif()
endif()

if(KESMORA_STATIC AND NOT WIN32)
  # Static, yet still loaded at a random address. The programs call nothing that glibc would
  # load at run time (no user, host or locale look-ups), so static glibc is safe here; should a
  # call of that kind come in, glibc's link-time warning about it stops the build.
  add_link_options(-static-pie -Wl,--fatal-warnings)
endif()
