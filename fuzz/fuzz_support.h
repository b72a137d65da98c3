#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What the fuzz targets share: a private folder for a job's files, and the section names to
// try.

// The path of `name` in a private folder, made on first use under $TMPDIR, else /dev/shm (no
// disk wear), else /tmp, and removed with its contents when the process exits normally.
std::string fuzzPath(const char* name);

void writeWhole(const std::string& path, const std::uint8_t* data, std::size_t size);
// Returns false if the file cannot be read.
bool readWhole(const std::string& path, std::string& bytes);

// The section names to try on the file at `path`: the five editions, a hand-typed name, the
// empty name and a 9-character name (which also matches longer header names), then the first
// few other header names from listSections, as the command line's edition detection tries
// them. Stops the run with a finding if findSection misses one of those.
std::vector<std::string> sectionsToTry(const std::string& path);

// The same text as Notepad saves "Unicode": UTF-16 LE with a byte-order mark. Returns empty if
// `data` is not all ASCII, since the readers' bytes would then differ between the two.
std::string asUtf16WithMark(const std::uint8_t* data, std::size_t size);

// Stops the run with a finding if `condition` is false.
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}
