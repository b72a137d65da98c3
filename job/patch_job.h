#pragma once

#include <optional>
#include <string>

#include "engine/job_outcome.h"
#include "engine/patcher.h"
#include "engine/report.h"
#include "job/default_files.h"
#include "job/edit_table.h"
#include "job/job_files.h"
#include "job/selections.h"

// Everything one patch job needs, so that every front end runs the same job. `report` must be
// set.
struct PatchJobInputs {
    Selections selections;
    // The section typed by hand; used when `selections.version` is none of the five editions.
    std::string customSection;
    const char* exeName = kDefaultExeName;
    const char* patchFilePath = kDefaultPatchFile;
    const char* offsetsPath = kDefaultOffsetsFile;
    Reporter* report = nullptr;
};

// The job's three files for `inputs`, none opened yet; `kept` as JobFiles takes it.
JobFiles jobFilesFor(const PatchJobInputs& inputs, ParsedSections* kept = nullptr);

// What a job reads from its files before it makes one.
struct JobData {
    std::string section;
    EditRecords edits;  // moved by the custom offsets, new bytes from the selections
    MainPatch mainPatch;
    // Where the new file goes, when a check found it already; else the job finds it.
    std::optional<NewExeSlot> newExe;
};

// What readJob found: the job's data, or the outcome of the step that stopped it.
struct JobRead {
    JobData data;
    std::optional<JobOutcome> stopped;
};

// Reads the job's files in its order: the section, the custom offsets, the target, the main
// patch. A step that stops the job reports why and gives its outcome; a malformed line leaves
// the main patch incomplete, which the job still copies. Memory that runs out while the section
// is read is reported (msg::kOutOfMemory) and stops the job; elsewhere std::bad_alloc is thrown.
JobRead readJob(const PatchJobInputs& inputs, JobFiles& files, Reporter& report);

// readJob's last two steps, the target and the main patch of `section`: the outcome if the job
// stops there.
std::optional<JobOutcome> readMainPatch(const PatchJobInputs& inputs, JobFiles& files,
                                        const std::string& section, MainPatch& main,
                                        Reporter& report);

// Runs the job on `files`, read by readJob unless `read` holds that already: the new executable
// with the main patch and the edits, each list verified in full before any byte of it is
// written, and named only once complete and synced. Every message goes through
// `inputs.report`; on success exactly one. Throws std::bad_alloc when memory runs out, leaving
// no unfinished file. `files` stay open for afterFailedJob.
JobOutcome runJob(const PatchJobInputs& inputs, JobFiles& files,
                  std::optional<JobRead> read = std::nullopt);
