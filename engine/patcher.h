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

// The patch engine: one object per job. The constructor does the whole job. It copies the
// target to a new file beside it, verifies every patch's old bytes in the copy before writing
// the new ones, then does the same with the edits. It then syncs the file and gives it the
// first free "<exe>.NNN.exe", never replacing a file. Every message goes through `report`, a
// success only once the file is complete under its name; outcome() holds the result. The
// target is never written.
//
// A main patch that does not match, or was not read whole, leaves the unpatched copy under the
// new name. A failed read, write, sync, close or naming of the new file leaves no new file.
// Memory that runs out throws std::bad_alloc, and the unnamed file goes.
class Patcher {
public:
    // `target` is `exeName` open for reading; it is read from its start and left open.
    // `slot` is findNewExeSlot(exeName). `edits` (`editCount` records) need outlive only the
    // constructor. An edit that does not match leaves the file with the main patch alone (no
    // edit written), and its mismatch is reported after the success message.
    Patcher(const char* exeName, std::FILE* target, MainPatch mainPatch, Reporter& report,
            const Patch* edits, std::int32_t editCount, const NewExeSlot& slot);
    Patcher(const Patcher&) = delete;
    Patcher& operator=(const Patcher&) = delete;

    bool hasError() const { return !outcome_.succeeded(); }
    // The step that failed and what failed there, or done; and the file left behind.
    const JobOutcome& outcome() const { return outcome_; }

private:
    // Each step below returns false after reporting its failure and setting the outcome.
    bool prepareNewExe(const NewExeSlot& slot);
    bool publishNewExe();
    // Sets `mismatch` to the first patch of the current list that does not match, or -1.
    bool verifyPatches(std::int32_t& mismatch);
    bool writePatches();

    void applyPatch(const Patch* edits, std::int32_t editCount);
    // Names the unpatched copy, which `outcome` then leaves behind if that worked.
    void keepCopy(JobOutcome outcome);
    // Reports that the main patch failed after a failed step, and removes the unnamed file.
    void failApply();
    void failOnNewFile(JobOutcome::Fault fault, IoStatus status);

    Reporter& report;
    std::string exeName;
    std::string newExeName;
    int newExeSerial = 0;
    // The current list: the main patch's records, then the edits.
    const Patch* patches = nullptr;
    std::int32_t patchCount = 0;
    std::FILE* exeFile;
    // The new executable while it is made, until it is named.
    StagedFile newExeFile;
    MainPatch mainPatch_;
    JobOutcome outcome_ = JobOutcome::stoppedAt(JobOutcome::Step::done);
};
