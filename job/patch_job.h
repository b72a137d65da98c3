#pragma once

#include <string>

#include "engine/patch.h"
#include "job/default_files.h"
#include "job/edit_table.h"
#include "job/selections.h"

// Everything one patch job needs, given explicitly, so the dialog and the command line run
// the same job.
struct PatchJobInputs {
    Selections selections;
    // The section typed by hand; used when `selections.version` is none of the five editions.
    std::string customSection;
    const char* exeName = kDefaultExeName;
    const char* patchFilePath = kDefaultPatchFile;
    const char* offsetsPath = kDefaultOffsetsFile;
    ReportFn report = nullptr;
};

struct PatchJobResult {
    bool succeeded = false;   // main patch and edits on disk
    std::string newExeName;   // empty when no new executable was chosen
};

// The edit records of a job: built-in defaults for the edition, moved by the section of the
// custom offsets file, new bytes from the selections. False after `report` has told why.
bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  const char* offsetsPath, ReportFn report);

// Runs one whole job: section name, edit records, custom offsets, the main patch into a new
// executable, then the edits on top of it, quietly. Every outcome goes through `report`: on
// full success exactly one message, the main patch's, once the file is complete and synced
// under its name.
PatchJobResult runPatchJob(const PatchJobInputs& inputs);
