#pragma once

#include <string>

#include "engine/job_outcome.h"
#include "engine/patch.h"
#include "engine/patch_list.h"
#include "files/text_stream.h"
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
    ReportFn report = nullptr;
};

// The job's three files for `inputs`, none opened yet.
JobFiles jobFilesFor(const PatchJobInputs& inputs);

// What a job reads from the data files before it makes a file: its edit records, moved by the
// custom offsets, and the main patch. A check keeps it for the job that follows.
struct JobData {
    EditRecords edits;
    PatchList mainPatch;
};

// Sets `section` to the job's: the edition's, or the one typed by hand, cut to 9 characters.
// Returns false, after reporting msg::kNoCustomSection, when that is empty.
bool chooseSection(const PatchJobInputs& inputs, std::string& section, ReportFn report);

// Sets the edit records of a job: the edition's defaults, moved by the section of the custom
// offsets file (opened already or not), new bytes from the selections. Returns false after
// `report` has told why.
bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  TextStream& offsetsFile, ReportFn report);

// The job's steps once its edits are ready: the target, the main patch of `section`, then the
// new executable with the main patch and `edits` (`editCount` records) over it.
JobOutcome patchFromFiles(const PatchJobInputs& inputs, JobFiles& files, const std::string& section,
                          const Patch* edits, std::int32_t editCount);

// Runs one whole job: section, edits moved by the custom offsets, target, main patch, then the
// new executable, each list verified in full before any byte of it is written, and the file
// named only then. Every message goes through `inputs.report`; on success exactly one, once
// the file is complete and synced under its name. `files`, those of `inputs`, are read as the
// steps come and stay open for what follows a failure (afterFailedJob).
JobOutcome runPatchJob(const PatchJobInputs& inputs, JobFiles& files);

// The same job on what checkJob read from the same `files`: the data files are not read
// again. `data.mainPatch` must hold at least one patch.
JobOutcome runPatchJob(const PatchJobInputs& inputs, JobFiles& files, JobData data);
