#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "job/target/job_check.h"
#include "job/job_files.h"
#include "job/patch_job.h"

// Which edition a target is: the one section whose job would succeed. A section named like an
// edition is tried as that edition, any other as a custom section; unnamed ones are left out.
// Exactly one match wins; without one, sections that the target holds make it already patched.
struct EditionDetection {
    enum class Kind {
        found,           // sections: the one that matches
        severalMatch,    // sections: those that match
        alreadyPatched,  // sections: those whose main patch the target holds
        noneMatches,     // no section fits: each check says why
        noSections,      // the patch file has no section that a job could select
        failed,          // `failure` says why nothing could be found
    };
    Kind kind = Kind::failed;
    // Every section's check, in file order.
    std::vector<JobCheck> checks;
    // Indexes into `checks`, as `kind` says.
    std::vector<std::size_t> sections;
    // With Kind::failed: the target or the patch file that cannot be opened, or the file that
    // failed to read (JobFiles::readFailure).
    JobOutcome failure;
};

// Detects the edition of the target of `files` with its data files; the other inputs are those
// of every job tried. Throws std::bad_alloc when memory runs out.
EditionDetection detectEdition(const PatchJobInputs& inputs, JobFiles& files);

// The sections in brackets, for messages: "[US 1.02D], [UK 1.02E]".
std::string sectionList(const EditionDetection& detection);
