#pragma once

#include <cstdint>
#include <vector>

#include "engine/patch.h"
#include "files/text_stream.h"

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

// What one pass over a section's body found.
struct SectionLines {
    std::int32_t count = 0;        // the patch lines, as countBodyLines counts them
    std::int32_t failedLine = 0;   // the first malformed patch line, from 1; 0 when none
    const char* reason = nullptr;  // why that line is malformed
};

// Reads a section's body from the stream's position, just after its header, in one pass: counts
// its patch lines and reads each into `list` (records and bytes, the records pointing into the
// bytes), up to the first malformed one. Equal to counting the body and then reading that many
// patch lines from its start, whatever the layout. Throws std::bad_alloc when memory runs out.
SectionLines readSectionLines(TextStream& stream, PatchList& list);

// The steps of reading a patch file, the same for the Patcher and for a check, with the job's
// messages. Each is false after reporting what stops the job before it makes a new file. Each
// throws std::bad_alloc when memory runs out, for the operation to report.

// Opens the patch file at `path` and reads it into `stream`: msg::kPatchFileNotFound when it
// cannot be opened.
bool openPatchFile(TextStream& stream, const char* path, ReportFn report);

// Finds `section` from where `stream` stands and reads its body as readSectionLines does; a
// count of -1 when the section is missing, with the stream failed at the end of the file.
SectionLines readSection(TextStream& stream, const char* section, PatchList& list);

// What stops a job once its section has been looked for (`count` as readSection gives it):
// msg::kReadError when the file failed to read, msg::kNoDataInSection or msg::kNoSectionSelected
// when the section is missing or has no patch line.
bool reportSectionFound(const TextStream& stream, const char* section, std::int32_t count,
                        ReportFn report);

// The last step: reports a malformed line of `lines` (msg::kInvalidPatchLine).
bool reportMalformedLine(const TextStream& stream, const SectionLines& lines, const char* section,
                         ReportFn report);

// Reports a read error that `stream` met, naming its file (msg::kReadError); true then. A
// data file that failed is never taken for one that ended there.
bool reportReadError(const TextStream& stream, ReportFn report);

// Reads the patch list of `section` as a job does, with its messages, from a patch file read
// already (by openPatchFile), from its start: a file with several sections to read is read
// once. Opens no executable. False after reporting why; throws std::bad_alloc when memory runs
// out. `linesFailed`, when given, tells a line that failed once the section was found (a job
// still copies the target then) from a section that was not found or is empty.
bool loadPatchList(TextStream& patchFile, const char* section, ReportFn report, PatchList& list,
                   bool* linesFailed = nullptr);
