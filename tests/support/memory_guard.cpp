// A ceiling on the memory of every test program, set before main: a test that starts to
// allocate without end fails within seconds, by name, instead of taking the machine with it
// (a one-byte slip in the engine once made its tests allocate 9 GB in three minutes). The
// ceiling, KESMORA_TEST_MEMORY_LIMIT_MB, is set in cmake/Testing.cmake, which links this file
// into each test program as an object of its own: nothing calls it, and a static library would
// drop it.
//
// - Linux: the address space (RLIMIT_AS). An allocation past it throws std::bad_alloc, which
//   gtest reports as an exception thrown in the test body, with the test's name; where the
//   engine catches it first, its "Not enough memory" message fails the test's expectations,
//   which name it too. The programs that a test starts inherit the ceiling.
// - AddressSanitizer reserves terabytes of address space for its shadow memory, so there the
//   resident memory is held instead: its own watch ends the process with "hard rss limit
//   exhausted", and ctest names the test, each test case being a process of its own.
// - valgrind: none. Its own memory counts against the ceiling, so that valgrind itself runs
//   out long before the program (900 MiB under 1 GiB), and a new that fails there aborts the
//   process rather than throwing.
// - Windows: Wine 8 accepts a job object's memory limit, and neither keeps nor applies it. So
//   Testing.cmake holds the Wine process that runs the program to the ceiling from outside
//   (RLIMIT_DATA), and an allocation past it throws std::bad_alloc there too.
#include <cstdint>

#define KESMORA_TEXT_OF(number) #number
#define KESMORA_NUMBER_TEXT(number) KESMORA_TEXT_OF(number)

#if defined(__SANITIZE_ADDRESS__)
#define KESMORA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESMORA_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(KESMORA_ADDRESS_SANITIZER)

// Read by the sanitizer as it starts; ASAN_OPTIONS comes after it, and may override it.
extern "C" const char* __asan_default_options() {
    return "hard_rss_limit_mb=" KESMORA_NUMBER_TEXT(KESMORA_TEST_MEMORY_LIMIT_MB);
}

#elif defined(__linux__)

#include <sys/resource.h>

#include <cstdio>

#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#else
#define RUNNING_ON_VALGRIND 0
#endif

namespace {

constexpr std::uint64_t kAddressSpaceLimit = std::uint64_t{KESMORA_TEST_MEMORY_LIMIT_MB} << 20;

// Never raises a ceiling that the caller set lower.
[[maybe_unused]] const bool kGuarded = [] {
    if (RUNNING_ON_VALGRIND) return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0) return false;
    if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= kAddressSpaceLimit) return true;
    limit.rlim_cur = kAddressSpaceLimit;
    if (setrlimit(RLIMIT_AS, &limit) == 0) return true;
    std::perror("memory guard: setrlimit(RLIMIT_AS)");
    return false;
}();

}  // namespace

#endif
