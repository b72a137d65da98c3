#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/job_outcome.h"
#include "engine/new_exe_name.h"
#include "engine/patch.h"
#include "engine/patch_list.h"
#include "engine/report.h"
#include "files/staged_file.h"

// The main patch of a job as the job read it from the patch file.
struct MainPatch {
    // At least one record when `complete`; shared with the sections that the job's files keep.
    std::shared_ptr<const PatchList> list;
    // False after a malformed line in the found section (reported already): the job still
    // makes the copy and leaves it unchanged under the new name.
    bool complete = true;
};

// The patch engine: one object per job, whose constructor does the whole job. It copies the
// target to a new file beside it, verifies every patch's old bytes in the copy before writing
// the new ones, does the same with the edits, syncs the file and gives it the first free
// "<exe>.NNN.exe", never replacing a file. The target is never written. Every message goes
// through `report`, the success only once the file is complete under its name.
//
// A main patch that does not match, or was not read whole, leaves the unpatched copy under the
// new name. A failed read, write, sync, close or naming of the new file leaves no new file.
// Memory that runs out throws std::bad_alloc, and the unnamed file goes.
class Patcher {
public:
    // `target` is `exeName` open for reading, read from its start and left open. `slot` is
    // findNewExeSlot(exeName). `edits` (`editCount` records) need outlive only the constructor.
    // An edit that does not match leaves the file with the main patch alone, and its mismatch
    // is reported after the success message.
    Patcher(const char* exeName, std::FILE* target, MainPatch mainPatch, Reporter& report,
            const Patch* edits, std::int32_t editCount, const NewExeSlot& slot);
    Patcher(const Patcher&) = delete;
    Patcher& operator=(const Patcher&) = delete;

    // The step that failed and what failed there, or done; and the file left behind.
    const JobOutcome& outcome() const { return outcome_; }

private:
    // Each step below returns false after reporting its failure and setting the outcome.
    bool prepareNewExe(const NewExeSlot& slot);
    bool publishNewExe();
    // Sets `mismatch` to the first of `patches` that does not match, or -1.
    bool verifyPatches(const Patch* patches, std::int32_t count, std::int32_t& mismatch);
    bool writePatches(const Patch* patches, std::int32_t count);

    void applyPatch(MainPatch mainPatch, const Patch* edits, std::int32_t editCount);
    // Names the unpatched copy, which `outcome` then leaves behind if that worked.
    void keepCopy(JobOutcome outcome);
    // Reports that the main patch failed after a failed step, and removes the unnamed file.
    void failApply();
    void failOnNewFile(JobOutcome::Fault fault, IoStatus status);

    Reporter& report;
    std::string exeName;
    std::string newExeName;
    int newExeSerial = 0;
    std::FILE* exeFile;
    // The new executable while it is made, until it is named.
    StagedFile newExeFile;
    JobOutcome outcome_ = JobOutcome::stoppedAt(JobOutcome::Step::done);
};
