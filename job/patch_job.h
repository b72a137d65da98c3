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

// Everything one patch job needs, given explicitly, so that the dialog, the command line and
// the page run the same job. `report` must be given.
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
// custom offsets, and the main patch. A check keeps it, so that the job that follows reads
// neither file again.
struct JobData {
    EditRecords edits;
    PatchList mainPatch;
};

// The section that a job patches with: the edition's, or the one typed by hand (cut to 9
// characters). False when that is empty, after reporting msg::kNoCustomSection: the job stops
// there.
bool chooseSection(const PatchJobInputs& inputs, std::string& section, ReportFn report);

// The edit records of a job: built-in defaults for the edition, moved by the section of the
// custom offsets file (read already, or not: readCustomOffsets), new bytes from the
// selections. False after `report` has told why.
bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  TextStream& offsetsFile, ReportFn report);

// The job's steps once its edits are ready, as runPatchJob takes them: the target, the main
// patch of `section` from the patch file, each read when its step comes, then the new
// executable with the main patch and `edits` (`editCount` records) over it.
JobOutcome patchFromFiles(const PatchJobInputs& inputs, JobFiles& files, const std::string& section,
                          const Patch* edits, std::int32_t editCount);

// Runs one whole job as the dialog does, reading each file of `files` when its step comes:
// section name, edit records moved by the custom offsets, the target, the main patch from the
// patch file, then the new executable with the main patch and the edits over it, each list
// verified in full before any byte of it is written, and the file named only then. Every
// message goes through `inputs.report`: on full success exactly one, the main patch's, once
// the file is complete and synced under its name. `files` are those of `inputs`; they stay
// open for what follows a failure (job/follow_up/after_failure.h).
JobOutcome runPatchJob(const PatchJobInputs& inputs, JobFiles& files);

// The same job on what a check has read already (checkJob on the same `files`): the data files
// are not read again, the target is copied through the check's own opening of it, and
// `data.mainPatch` holds at least one patch.
JobOutcome runPatchJob(const PatchJobInputs& inputs, JobFiles& files, JobData data);
