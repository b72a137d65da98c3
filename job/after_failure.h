#pragma once

#include <string>

#include "job/patch_job.h"

// What a front end adds after the messages of a job that failed, which it shows first and
// unchanged: one place, so that the dialog, the command line and the page say the same thing,
// each in its own form.
//
// - A main patch that did not match: the target is explained against every section of the
//   patch file (job/target_explanation.h): a copy that a job made, and with which settings; or
//   the section that fits, and how to choose it; or the closest section. The unchanged copy
//   that the job left, if any, is named too, as one that can be deleted. A file that fails to
//   open or to read meanwhile is named instead, with the system's reason: no explanation is
//   made of bytes that were not read.
// - No new file could be made: when the target's folder takes no new files at all (checked on
//   the folder itself), it is named, with what the player can do.
// - Anything else: nothing; the job's messages say it all.
//
// It reads the data files and the target once more, and only after a failure.

enum class FrontEnd { dialog, commandLine, page };

struct FollowUp {
    enum class Kind {
        nothing,
        explanation,    // of the target, after a main patch that did not match
        readError,      // a file that the explanation read failed: which, and why
        folderRefuses,  // the target's folder takes no new files
    };
    Kind kind = Kind::nothing;
    // The words, in the front end's form; lines apart for the command line, paragraphs for a
    // message box. Empty with Kind::nothing.
    std::string text;
    // The explanation found the target patched already (the command line's exit status 3).
    bool patchedBefore = false;
};

// The follow-up to `result`, the outcome of the job of `inputs` (the command line passes the
// outcome of its check in the same form). Never throws.
FollowUp afterFailedJob(const PatchJobInputs& inputs, const PatchJobResult& result, FrontEnd form);
