#pragma once

#include <cstdint>
#include <vector>

#include "engine/patch.h"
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

// The steps of reading a patch file for a job or a check, with the job's messages. Each
// returns false after reporting what stops the job, and throws std::bad_alloc when memory runs
// out.

// Opens the patch file at `path` and reads it into `stream`; msg::kPatchFileNotFound when it
// cannot be opened.
bool openPatchFile(TextStream& stream, const char* path, ReportFn report);

// Finds `section` from the stream's position and reads its body as readSectionLines does. A
// missing section gives a count of -1 and an empty `list`, the stream failed at the end.
SectionLines readSection(TextStream& stream, const char* section, PatchList& list);

// True when the file read well and the section has patch lines (`count` from readSection).
// Else reports msg::kReadError, or msg::kNoDataInSection (msg::kNoSectionSelected for an empty
// `section`), and returns false.
bool reportSectionFound(const TextStream& stream, const char* section, std::int32_t count,
                        ReportFn report);

// Reports the malformed line of `lines`, if any (msg::kInvalidPatchLine), and is false then.
bool reportMalformedLine(const TextStream& stream, const SectionLines& lines, const char* section,
                         ReportFn report);

// Reports a read error that `stream` met (msg::kReadError) and returns true then, so that a
// file that failed to read is never taken for one that ended.
bool reportReadError(const TextStream& stream, ReportFn report);

// Reads the patch list of `section` from the start of a file opened by openPatchFile, with a
// job's messages; opens no executable. Returns false after reporting why; throws
// std::bad_alloc when memory runs out. `linesFailed`, when given, is set once the section is
// found, to whether a line of it is malformed (a job still copies the target then).
bool loadPatchList(TextStream& patchFile, const char* section, ReportFn report, PatchList& list,
                   bool* linesFailed = nullptr);
