#pragma once

#include <string>

#include "engine/patch.h"
#include "engine/patch_list.h"
#include "files/text_stream.h"
#include "job/default_files.h"
#include "job/edit_table.h"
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

// Why a job failed, as far as a front end says more about it afterwards (job/after_failure.h).
enum class JobFailure {
    none,           // the job succeeded
    mainMismatch,   // a record of the main patch did not match the target
    newExeNotMade,  // no new file could be made beside the target
    other,          // anything else: the job's own messages say what there is to say
};

struct PatchJobResult {
    bool succeeded = false;   // main patch and edits on disk
    std::string newExeName;   // empty when no new executable was chosen
    JobFailure failure = JobFailure::other;
    // After a main patch that did not match: the unchanged copy that the job left, else empty.
    std::string unchangedCopy;
};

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
// custom offsets file, new bytes from the selections. False after `report` has told why.
bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  const char* offsetsPath, ReportFn report);
// The same with the custom offsets file read already (TextStream::open).
bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  TextStream& offsetsFile, ReportFn report);

// Runs one whole job: section name, edit records, custom offsets, the main patch into a new
// executable and the edits over it, each list verified in full before any byte of it is
// written, and the file named only then. Every outcome goes through `report`: on full success
// exactly one message, the main patch's, once the file is complete and synced under its name.
PatchJobResult runPatchJob(const PatchJobInputs& inputs);

// The same job on what a check has read already (checkJob): the data files are not read again,
// and `data.mainPatch` holds at least one patch. Memory that runs out is reported, and the job
// has failed.
PatchJobResult runPatchJob(const PatchJobInputs& inputs, JobData data);
