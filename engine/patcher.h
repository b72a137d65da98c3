#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/job_outcome.h"
#include "engine/patch.h"
#include "engine/patch_list.h"
#include "files/staged_file.h"

// The main patch of a job as the job read it from the patch file.
struct MainPatch {
    PatchList list;  // at least one record when `complete`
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
// new name. A failed read, write, sync, close or naming of the new file leaves no new file, and
// so does memory that runs out before the file is named.
class Patcher {
public:
    // `target` is `exeName` open for reading; it is read from its start and left open.
    // `report` must not be null. `edits` (`editCount` records) need outlive only the
    // constructor. An edit that does not match leaves the file with the main patch alone (no
    // edit written), and its mismatch is reported after the success message.
    Patcher(const char* exeName, std::FILE* target, MainPatch mainPatch, ReportFn report,
            const Patch* edits, std::int32_t editCount);
    Patcher(const Patcher&) = delete;
    Patcher& operator=(const Patcher&) = delete;

    bool hasError() const { return !outcome_.succeeded(); }
    // The step that failed and what failed there, or done; and the file left behind.
    const JobOutcome& outcome() const { return outcome_; }

private:
    // The new executable.
    void prepareNewExe();
    bool createNewExe();
    bool copyExe();        // false after reporting a failure
    bool publishNewExe();  // false after reporting a failure

    // Verify and write passes.
    void applyPatch();
    // Reports that the main patch failed (naming patch `failing` first, unless -1), keeps a
    // failed new file as the outcome unless one is kept already, and discards an unnamed file.
    void failApply(std::int32_t failing = -1);
    // One verify or write pass over the current list in the new file. False after a failure,
    // which it reports, except a mismatch: that is left in `failingPatch` for the caller.
    bool processPatches(bool write);
    bool verifyPatches(std::FILE* file);
    bool writePatches(std::FILE* file);
    // The edits become the current list; the main patch's memory is freed.
    void useEdits();
    // Keeps the outcome of the step that failed; the first one stands.
    void fail(JobOutcome outcome);
    void failOnNewFile(JobOutcome::Fault fault, IoStatus status);

    ReportFn report;
    std::string exeName;
    std::string newExeName;  // set once a free name was found
    int newExeSerial = 0;    // its serial
    std::int32_t patchCount = -1;
    // The current patch list: the main patch's records, then the edits.
    const Patch* patches = nullptr;
    std::FILE* exeFile;
    // The new executable while it is made, until it is named.
    StagedFile newExeFile;
    IoStatus newExeStatus;  // why it could not be made
    MainPatch mainPatches;
    // The edits given to the constructor, while it runs.
    const Patch* pendingEdits = nullptr;
    std::int32_t pendingEditCount = 0;
    // The first patch that did not match in the last verify pass, or -1.
    std::int32_t failingPatch = -1;
    JobOutcome outcome_;
    bool failed_ = false;
    bool published_ = false;  // the new file has its name
};
