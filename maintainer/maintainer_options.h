#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "job/default_files.h"

// The options of the maintainers' subcommands.

// kesmora-patch lint [--exe EXE] [--strict] [FILE...]
struct LintOptions {
    std::vector<std::string> files;  // empty: patchData.ini and customOffsets.ini
    std::string exeName;             // empty: no executable to check against
    bool strict = false;             // warnings fail too
};

// kesmora-patch diff ORIGINAL PATCHED [--output FILE] [--section NAME] [--without-edits]
//                   [--offsets C] [--max-bytes N]
struct DiffOptions {
    std::string original;
    std::string patched;
    std::string outputFile;  // empty: standard output
    std::string section;  // empty: no header, only the patch lines
    bool withoutEdits = false;
    std::string offsetsFile;  // empty: the edits at their built-in offsets
    std::int32_t maxBytes = 16;
};

// Returns the first problem with the options, in one line, or empty. Converts
// `options.section` from UTF-8 to the bytes in which data files name their sections.
std::string checkDiffOptions(DiffOptions& options);

// kesmora-patch identify FILE [--patch-file P] [--offsets C]
struct IdentifyOptions {
    std::string file;
    std::string patchFile = kDefaultPatchFile;
    std::string offsetsFile = kDefaultOffsetsFile;
};
