# Release builds: the same bytes from any build folder at any time, and a Linux program that
# runs on any x86-64 distribution. The Makefile's release targets turn both on.
option(KESMORA_REPRODUCIBLE "Leave build paths and time stamps out of the programs" OFF)
option(KESMORA_STATIC "Link the Linux programs statically (Windows ones always are)" OFF)

if(KESMORA_REPRODUCIBLE)
  # Paths in __FILE__ and debug information relative to the source top. The build folder comes
  # last because it may lie inside the sources, and the last matching map wins.
  add_compile_options(
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=>")
  if(WIN32)
    # Otherwise the PE header's time stamp is the link time.
    add_link_options(-Wl,--no-insert-timestamp)
  endif()
endif()

if(KESMORA_STATIC AND NOT WIN32)
  # Static, yet loaded at a random address. Static glibc is safe because the programs make no
  # call that glibc loads at run time (user, host or locale look-ups); if one is added, glibc's
  # link-time warning stops the build.
  add_link_options(-static-pie -Wl,--fatal-warnings)
endif()
