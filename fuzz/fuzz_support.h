#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/report.h"

// What the fuzz targets share: a private folder for a job's files, a report function that
// formats every message (so that the sanitizers see a format that disagrees with its
// arguments), and the section names to try.

// The folder, made on first use under $TMPDIR, else /dev/shm (no disk wear), else /tmp, and
// removed with everything in it when the process exits normally.
const std::string& fuzzFolder();
// The path of `name` inside the folder.
std::string fuzzPath(const char* name);

void writeWhole(const std::string& path, const std::uint8_t* data, std::size_t size);
// False when the file cannot be read.
bool readWhole(const std::string& path, std::string& bytes);

std::vector<std::string>& fuzzMessages();
// A reporter that keeps the formatted messages of the current call in fuzzMessages().
class FuzzMessageRecorder final : public Reporter {
public:
    int say(Kind kind, const std::string& text) override;
};
inline FuzzMessageRecorder recordFuzzMessage;

// The section names every input is read for: the five editions, a name typed by hand, the
// empty name, and a name of 9 characters, which also matches longer header names.
inline constexpr const char* kFixedSections[] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D",
                                                 "BIG5",     "S",        "",         "ABCDEFGHI"};

// Besides those, the first few other header names of the file at `path`, as listSections
// gives them (the command line's edition detection tries each). Each must be one that
// findSection finds, or the run stops with a finding.
std::vector<std::string> listedSections(const std::string& path);

// The same text saved as Notepad saves "Unicode": UTF-16 LE with a byte-order mark. Empty when
// `data` is not all ASCII, for which the readers' bytes would differ between the two.
std::string asUtf16WithMark(const std::uint8_t* data, std::size_t size);

// Stops the run with a finding when an invariant does not hold.
inline void require(bool condition) {
    if (!condition) __builtin_trap();
}
