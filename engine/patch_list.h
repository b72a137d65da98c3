#pragma once

#include <cstdint>
#include <vector>

#include "engine/patch.h"
#include "engine/report.h"
#include "files/text_stream.h"

// Reading a section of a patch file into patch records, for a job or a check.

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

// What reading a section's body found.
struct SectionLines {
    std::int32_t count = 0;        // the patch lines, as countBodyLines counts them
    std::int32_t failedLine = 0;   // the first malformed patch line, from 1; 0 when none
    const char* reason = nullptr;  // why that line is malformed
};

// Reads the section body at the stream's position (just after its header) into `list`: counts
// the body's patch lines, then reads that many, up to the first malformed one. Throws
// std::bad_alloc when memory runs out.
SectionLines readSectionLines(TextStream& stream, PatchList& list);

// Reports a read error that `stream` met (msg::kReadError) and returns true then, so that a
// file that failed to read is never taken for one that ended.
bool reportReadError(const TextStream& stream, Reporter& report);

// Finds `section` from the start of `patchFile` and reads its body as readSectionLines does.
// A missing section gives a count of -1 and an empty `list`. Throws std::bad_alloc when memory
// runs out.
SectionLines readPatchSection(TextStream& patchFile, const char* section, PatchList& list);

// The job's messages on `lines`, what readPatchSection found of `section`. Returns true when
// the list is whole. Else reports why the job stops (msg::kReadError, msg::kNoDataInSection or
// msg::kNoSectionSelected for an empty `section`, msg::kInvalidPatchLine) and returns false.
// `linesFailed`, when given, is set once the section is found, to whether a line of it is
// malformed (a job still copies the target then).
bool reportPatchSection(const TextStream& patchFile, const char* section, const SectionLines& lines,
                        Reporter& report, bool* linesFailed = nullptr);
