#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the fuzz targets share: a private folder for the files of a job, and a report function
// that formats every message, so that a format and its arguments that disagree show up under
// the sanitizers.

// The folder, made on first use under $TMPDIR, else /dev/shm (no disk wear), else /tmp, and
// removed with everything in it when the process exits normally.
const std::string& fuzzFolder();
// The path of `name` inside the folder.
std::string fuzzPath(const char* name);

void writeWhole(const std::string& path, const std::uint8_t* data, std::size_t size);
// False when the file cannot be read.
bool readWhole(const std::string& path, std::string& bytes);

// A report function that keeps the formatted messages of the current call.
int recordFuzzMessage(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
std::vector<std::string>& fuzzMessages();

// Stops the run with a finding when an invariant does not hold.
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}
