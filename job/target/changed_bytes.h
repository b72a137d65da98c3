#pragma once

#include <cstddef>
#include <optional>

#include "engine/job_outcome.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "job/edit_table.h"
#include "job/job_files.h"
#include "job/target_file.h"

// The bytes of the target as a job would leave them, found without writing anything.

// Reads `target` as it will be once the main patch `main` is written, for verifying the edits.
// `target` and `main` must outlive the reader.
ByteReader readerAfter(const TargetFile& target, const PatchList& main);

// The number of bytes in which the finished file would differ from the target, with the main
// patch written in list order and the edits over it. The writes must lie inside the target;
// after a read error the count is of no use, and the target's status tells.
std::size_t countChangedBytes(const TargetFile& target, const PatchList& main,
                              const EditRecords& edits);

// What a dry run would change in the target of `files`, unless a read failed
// (JobFiles::readFailure), which is then the answer.
struct ChangedBytes {
    std::size_t count = 0;
    std::optional<JobOutcome> failure;
};
ChangedBytes countChangedBytes(JobFiles& files, const PatchList& main, const EditRecords& edits);
