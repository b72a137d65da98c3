#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/text_stream.h"
#include "job/patch_job.h"
#include "job/target_file.h"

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
    std::string section;
    std::int32_t failingPatch = -1;     // the mismatching record's index, from 0
    std::vector<std::string> messages;  // what the job would report, in order, when it fails
    // What the job read, for runPatchJob to go on with: complete when the outcome is not
    // `fails`.
    JobData data;
};

// Runs the job's steps in the job's order (section name, edit records with their custom
// offsets, target, patch file, main patch, edits) on `target`, with the same reading of the
// data files and the same verification, and writes nothing. `inputs.report` is not used: the
// job's messages are kept in the result instead. `patchFile`, when given, is the patch file
// read already (openPatchFile), so that checking several sections reads it once. Throws
// std::bad_alloc when memory runs out, for the operation that checks to report: a check that
// could not finish says nothing about the job.
JobCheck checkJob(const PatchJobInputs& inputs, const TargetFile& target,
                  TextStream* patchFile = nullptr);
