#pragma once

#include <cstddef>
#include <optional>

#include "engine/job_outcome.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "job/edit_table.h"
#include "job/job_files.h"
#include "job/target_file.h"

// The bytes of the target as a job leaves them, found without writing anything: what the check
// verifies the edits against, and what a dry run says it would change.

// Reads `target` as it will be once the main patch `main` is written: what the edits verify.
// `main` must outlive the reader.
ByteReader readerAfter(const TargetFile& target, const PatchList& main);

// The number of bytes in which the finished file would differ from the target, the main patch
// written in list order and the edits over it, also where writes overlap in an order unlike
// their offsets'. The writes must lie inside the target (the job has verified them); a read
// error makes the count of no use, and the target's status then tells.
std::size_t countChangedBytes(const TargetFile& target, const PatchList& main,
                              const EditRecords& edits);

// What a dry run says it would change: the count over the target of `files`, unless a read of
// it failed (JobFiles::readFailure), which is then the answer.
struct ChangedBytes {
    std::size_t count = 0;
    std::optional<JobOutcome> failure;
};
ChangedBytes countChangedBytes(JobFiles& files, const PatchList& main, const EditRecords& edits);
