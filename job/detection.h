#pragma once

#include <string>
#include <vector>

#include "engine/patch.h"
#include "files/text_stream.h"
#include "job/job_check.h"
#include "job/patch_job.h"

// Checks a job for every section of the patch file: a section named like one of the five
// editions is tried as that edition (with its edit bytes), any other as a custom section.
// Sections without a name are left out: the job cannot select them. The patch file is read
// once for all of them. False, after reporting the engine's message through `report`, when
// the patch file cannot be opened or read, or memory runs out.
bool checkEverySection(const PatchJobInputs& inputs, const TargetFile& target,
                       std::vector<JobCheck>& checks, ReportFn report);

// The same on a patch file read already (openPatchFile), from its start: false, after
// reporting it, when the file failed to read. Throws std::bad_alloc when memory runs out.
bool checkEverySection(const PatchJobInputs& inputs, const TargetFile& target,
                       TextStream& patchFile, std::vector<JobCheck>& checks, ReportFn report);

// What detection makes of the checks. Exactly one match wins, even beside sections that the
// target already holds; without a match, those make it "already patched".
struct Detection {
    enum class Kind { found, noneMatches, severalMatch, alreadyPatched };
    Kind kind = Kind::noneMatches;
    // The matching sections, or, when already patched, the sections the target holds.
    std::vector<const JobCheck*> sections;
};

Detection decide(const std::vector<JobCheck>& checks);

// The checks' sections in brackets, for messages: "[US 1.02D], [UK 1.02E]".
std::string sectionList(const std::vector<const JobCheck*>& checks);
