#pragma once

#include <cstdint>
#include <vector>

#include "engine/patch.h"
#include "engine/report.h"
#include "files/text_stream.h"

// A section of a patch file read into patch records, with the bytes they point to. Moving
// keeps the records valid; copying would not.
struct PatchList {
    std::vector<Patch> patches;
    std::vector<unsigned char> bytes;

    PatchList() = default;
    PatchList(PatchList&&) = default;
    PatchList& operator=(PatchList&&) = default;
    PatchList(const PatchList&) = delete;
    PatchList& operator=(const PatchList&) = delete;
};

// What reading a section's body found.
struct SectionLines {
    std::int32_t count = 0;        // the patch lines, as countBodyLines counts them
    std::int32_t failedLine = 0;   // the first malformed patch line, from 1; 0 when none
    const char* reason = nullptr;  // why that line is malformed
};

// Reads the section body at the stream's position into `list`: counts its patch lines, then
// reads that many, up to the first malformed one. Throws std::bad_alloc when memory runs out.
SectionLines readSectionLines(TextStream& stream, PatchList& list);

// Reports a read error that `stream` met (msg::kReadError) and returns true then: a file that
// failed to read is never taken for one that ended.
bool reportReadError(const TextStream& stream, Reporter& report);

// Finds `section` from the start of `patchFile` and reads its body as readSectionLines does;
// a missing section gives a count of -1 and an empty `list`.
SectionLines readPatchSection(TextStream& patchFile, const char* section, PatchList& list);

// Returns true when `lines`, what readPatchSection found of `section`, make a whole list. Else
// reports why the job stops (msg::kReadError, msg::kNoDataInSection, msg::kNoSectionSelected
// for an empty `section`, msg::kInvalidPatchLine) and returns false. `linesFailed`, when given,
// is set once the section is found, to whether a line is malformed (the job still copies).
bool reportPatchSection(const TextStream& patchFile, const char* section, const SectionLines& lines,
                        Reporter& report, bool* linesFailed = nullptr);
