#pragma once

#include <string>

#include "engine/job_outcome.h"
#include "job/job_files.h"
#include "job/patch_job.h"

// What a front end adds after the messages of a job that failed, which it shows first and
// unchanged: one place, so that the dialog, the command line and the page say the same thing,
// each in its own form. It is made from the job's outcome and the files that the job read.
//
// - A main patch that did not match: the target is explained against every section of the
//   patch file (job/follow_up/target_explanation.h): a copy that a job made, and with which settings; or
//   the section that fits, and how to choose it; or the closest section. A file that fails to
//   open or to read meanwhile is named instead, with the system's reason: no explanation is
//   made of bytes that were not read.
// - A file of the job that is there but could not be opened: the file and the system's reason,
//   after the job's own message, which says only that it was not found.
// - No new file could be made: when the target's folder takes no new files at all (checked on
//   the folder itself), it is named, with what the player can do.
// - The copy of the target that a failed job left (after a main patch that did not match, or a
//   patch file whose lines failed): named as one that can be deleted, after anything else. The
//   page keeps no file of a failed job, so it has none to name.
// - Anything else: nothing; the job's messages say it all.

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
    // The words, in the front end's form; lines apart for the command line, paragraphs for a
    // message box. Empty with Kind::nothing.
    std::string text;
    // The explanation found the target patched already (the command line's exit status 3).
    bool patchedBefore = false;
};

// The follow-up to `outcome`, the outcome of the job of `inputs` on `files`. Never throws.
FollowUp afterFailedJob(const PatchJobInputs& inputs, JobFiles& files, const JobOutcome& outcome,
                        FrontEnd form);

// The explanation of a target whose main patch does not match, as afterFailedJob gives it, for
// the command line's check, which finds the mismatch before any job runs. Never throws.
FollowUp explainMismatch(const PatchJobInputs& inputs, JobFiles& files, FrontEnd form);

// What follows when no new file could be made beside the target, as afterFailedJob gives it,
// for the command line's check of the new file's name. Never throws.
FollowUp explainRefusal(const PatchJobInputs& inputs, FrontEnd form);
