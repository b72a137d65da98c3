#pragma once

#include <cstdint>
#include <vector>

#include "engine/patch.h"
#include "engine/text_stream.h"

// Reading one section of a patch file into patch records: the Patcher's reading, also for
// checks that must not touch any executable.

// A patch list with the bytes its records point to. Moving keeps the records valid; copying
// would not, so it is not allowed.
struct PatchList {
    std::vector<Patch> patches;
    std::vector<unsigned char> bytes;

    PatchList() = default;
    PatchList(PatchList&&) = default;
    PatchList& operator=(PatchList&&) = default;
    PatchList(const PatchList&) = delete;
    PatchList& operator=(const PatchList&) = delete;
};

// Searches `section` again from the stream's position and reads its first `count` patch lines
// into `records`, their bytes into `bytes` (old, then new, record after record), which the
// records then point into. False, after reporting, when the section is not found
// (msg::kSectionVanished, with `exeName`), a line is malformed (msg::kInvalidPatchLine) or the
// file cannot be read (msg::kReadError).
bool readPatchList(TextStream& stream, const char* section, Patch* records, std::int32_t count,
                   std::vector<unsigned char>& bytes, const char* exeName, ReportFn report);

// Reports a read error that `stream` met, naming its file (msg::kReadError); true then. A
// data file that failed is never taken for one that ended there.
bool reportReadError(const TextStream& stream, ReportFn report);

// Reports that `section` of the patch file at `path` has no patch lines, missing or empty.
void reportNoPatchLines(const char* section, const char* path, ReportFn report);

// Reads the patch list of `section` from the patch file at `path` as the Patcher does, with
// its messages (`exeName` only appears in them), and opens no executable. False after
// reporting why.
bool loadPatchList(const char* path, const char* section, const char* exeName, ReportFn report,
                   PatchList& list);
