#pragma once

#include <cstdint>

// One patch: `size` bytes at `offset` that must read `oldBytes` and become `newBytes`.
// A record never owns its byte strings.
struct Patch {
    std::uint32_t offset;
    const unsigned char* oldBytes;
    const unsigned char* newBytes;
    std::int32_t size;
};

// Receives every message of a job: a printf-style format and its arguments.
// Callers ignore the result.
typedef int (*ReportFn)(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
