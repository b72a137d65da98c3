#pragma once

#include <string>

#include "engine/job_outcome.h"
#include "job/job_files.h"
#include "job/patch_job.h"
#include "job/target/detection.h"

// What a front end adds after the messages of a failed job, so that the dialog, the command
// line and the page say the same thing, each in its own form.

enum class FrontEnd { dialog, commandLine, page };

struct FollowUp {
    enum class Kind {
        nothing,
        explanation,    // of the target, after a main patch that did not match
        readError,      // a file that could not be opened or read: which, and why
        copyLeft,       // only the copy that the job left
        folderRefuses,  // the target's folder takes no new files
    };
    Kind kind = Kind::nothing;
    // The words in the front end's form: lines for the command line, else paragraphs. Empty
    // with Kind::nothing.
    std::string text;
    // The explanation found the target patched already (the command line's exit status 3).
    bool patchedBefore = false;
};

// The follow-up to `outcome`, the outcome of the job of `inputs` on `files`:
// - a main patch that did not match: the target explained against every section, or the file
//   that failed to open or read meanwhile, with the system's reason;
// - a file of the job that is there but could not be opened: the file and the system's reason;
// - no new file, in a folder that takes none: the folder, and what the player can do;
// - after any of these, except on the page, the copy that the job left, as one to delete.
// Anything else gives nothing. Never throws.
FollowUp afterFailedJob(const PatchJobInputs& inputs, JobFiles& files, const JobOutcome& outcome,
                        FrontEnd form);

// afterFailedJob's explanation of a main patch that does not match, for a check that finds the
// mismatch before any job runs; `detection`, when given, is detectEdition's of these files.
// Never throws.
FollowUp explainMismatch(const PatchJobInputs& inputs, JobFiles& files, FrontEnd form,
                         const EditionDetection* detection = nullptr);

// afterFailedJob's words when no new file could be made beside the target, for a check of the
// new file's name. Never throws.
FollowUp explainRefusal(const PatchJobInputs& inputs, FrontEnd form);
