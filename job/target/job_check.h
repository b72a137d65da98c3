#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "job/job_files.h"
#include "job/patch_job.h"

// What a patch job would do, found on the target's bytes without creating or changing a file.
struct JobCheck {
    enum class Outcome {
        matches,         // the main patch and the edits would apply
        alreadyPatched,  // the target holds the main patch's new bytes already
        mainMismatch,    // a main patch record's old bytes are not there
        editMismatch,    // an edit's old bytes are not where the main patch leaves them
        fails,           // the job would stop before the verify pass (files, sections, lines)
    };
    Outcome outcome = Outcome::fails;
    std::int32_t failingPatch = -1;     // the mismatching record's index, from 0
    std::vector<std::string> messages;  // what the job would report, in order, when it fails
    // A file that failed to open or to read, which overrules any other outcome (`fails`).
    std::optional<JobOutcome> failure;
    // What the job read (its section always), for runJob; complete unless the outcome is
    // `fails`.
    JobData data;
};

// Runs the job's steps in its order on `files`, opened for `inputs`, reading and verifying as
// the job does, and writes nothing. The messages go into the result, not to `inputs.report`. A
// file that failed to read makes the check fail with that error alone; one that could not be
// opened, with the job's message and then the system's reason. Throws std::bad_alloc when
// memory runs out: a check that could not finish says nothing about the job.
JobCheck checkJob(const PatchJobInputs& inputs, JobFiles& files);
