# What ships with kesmora-patch besides its code: the manual page on Linux, the version
# resource on Windows.

if(NOT CMAKE_CROSSCOMPILING)
  # help2man builds the manual page from --help and --version, so it always agrees with the
  # program; manual.h2m adds the files and examples. LC_ALL=C keeps the month in English;
  # help2man takes it from SOURCE_DATE_EPOCH if set. help2man runs the program through the
  # shell unquoted, so run it from its folder: "./kesmora-patch" has no space.
  find_program(HELP2MAN help2man)
  if(NOT HELP2MAN)
    message(FATAL_ERROR "help2man not found: install it (make deps)")
  endif()
  set(KESMORA_MANUAL ${CMAKE_BINARY_DIR}/kesmora-patch.1)
  add_custom_command(OUTPUT ${KESMORA_MANUAL}
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C
            ${HELP2MAN} --no-info --name "make a patched copy of the Kesmora game executable"
            --include ${CMAKE_CURRENT_SOURCE_DIR}/manual.h2m --output ${KESMORA_MANUAL}
            ./$<TARGET_FILE_NAME:kesmora-patch>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:kesmora-patch>
    DEPENDS kesmora-patch ${CMAKE_CURRENT_SOURCE_DIR}/manual.h2m
    COMMENT "Writing the manual page kesmora-patch.1"
    VERBATIM)
  add_custom_target(kesmora-patch-manual ALL DEPENDS ${KESMORA_MANUAL})
endif()

if(WIN32)
  enable_language(RC)
  configure_file(version.rc.in ${CMAKE_CURRENT_BINARY_DIR}/version.rc @ONLY)
  target_sources(kesmora-patch PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/version.rc)
endif()
