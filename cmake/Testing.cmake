# GoogleTest: Debian's library natively; built from Debian's sources for Windows, where every
# test program runs under Wine through CMAKE_CROSSCOMPILING_EMULATOR.
if(CMAKE_CROSSCOMPILING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()

# Each test program's memory ceiling in MiB (tests/support/memory_guard.cpp), so a runaway
# allocation fails in seconds. About three times the largest peak: 264 MiB of address space
# natively (the kill test), 323 MiB resident under AddressSanitizer (DataFileEncodingsTest),
# under 70 MiB under Wine. The guard is an object library so the linker keeps its start-up
# code, which nothing calls.
set(KESMORA_TEST_MEMORY_LIMIT_MB 1024)
add_library(kesmora_memory_guard OBJECT ${PROJECT_SOURCE_DIR}/tests/support/memory_guard.cpp)
target_compile_definitions(kesmora_memory_guard PRIVATE
  KESMORA_TEST_MEMORY_LIMIT_MB=${KESMORA_TEST_MEMORY_LIMIT_MB})
math(EXPR KESMORA_TEST_MEMORY_LIMIT_BYTES "${KESMORA_TEST_MEMORY_LIMIT_MB} * 1024 * 1024")

# kesmora_add_test(<name> SOURCES <files...> LIBRARIES <targets...> [LABELS <labels...>])
function(kesmora_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBRARIES} kesmora_memory_guard GTest::gtest_main)
  if(CMAKE_CROSSCOMPILING)
    # One Wine start per program; one per test case would cost minutes. Under Wine the ceiling
    # limits private writable memory, since Wine reserves more address space than the ceiling
    # at start and commits little of it.
    add_test(NAME ${name}
      COMMAND prlimit --data=${KESMORA_TEST_MEMORY_LIMIT_BYTES} ${CMAKE_CROSSCOMPILING_EMULATOR}
              $<TARGET_FILE:${name}>)
    if(ARG_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  else()
    gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()
