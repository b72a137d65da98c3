# What ships with kesmora-patch besides its code: the manual page on Linux, the version resource
# on Windows.

if(NOT CMAKE_CROSSCOMPILING)
  # The manual page is help2man's reading of --help and --version, so it cannot say other than the
  # program; manual.h2m adds the files and examples. LC_ALL=C keeps the month in English, and
  # help2man takes that month from SOURCE_DATE_EPOCH when it is set. help2man runs the program
  # through the shell, unquoted: from the program's folder, "./kesmora-patch" holds no space.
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
