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
    // False when the patch file failed once its section was found (a malformed line, reported
    // already): the job still makes the copy, and leaves it unchanged under the new name.
    bool complete = true;
};

// The patch engine: one object per patch job, from a target, its main patch and its edits.
//
// The constructor does the whole job: it copies the target into a new file beside it that has
// no result's name yet, verifies every patch's old bytes in the copy and only then writes the
// new bytes, then does the same with the edits over the main patch's result. Then it puts the
// file on stable storage and names it, in one step that never replaces a file, the first free
// "<exe>.NNN.exe" (the next free one, should that name be taken meanwhile). Every message goes
// through `report`, a success only once the file is complete under its name; the outcome is
// kept as one value (outcome()). The target itself is never written.
//
// A main patch that does not match leaves the unpatched copy under the new name, as does a
// main patch that was not read whole. A failed operation on the new file itself (a read,
// write, sync, close or naming) leaves no new file, and so does memory that runs out before
// the file is named ("Not enough memory ...").
class Patcher {
public:
    // `target` is `exeName` open for reading; the Patcher reads all of it, from its start, and
    // leaves it open. `report` must be given. `edits` (`editCount` records, needed only until
    // the constructor returns) follow the main patch: they are verified against its result and
    // written before the file is named, so that the one success message stands for all of it.
    // An edit that does not match leaves the file with the main patch alone, and its mismatch
    // is reported after the success message; no byte of the edits is written then.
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
    // Reports that the main patch failed (after the patch that did not match, if any), keeps
    // `failure` as the outcome unless one is kept already, and removes an unfinished new file.
    void failApply(std::int32_t failing = -1);
    // One pass, verify or write, over the current patch list in the file being made. False
    // after a failure, which it reports unless it is a mismatch: that is left in
    // `failingPatch` for the caller to report.
    bool processPatches(bool write);
    bool verifyPatches(std::FILE* file);
    bool writePatches(std::FILE* file);
    // The edits become the current list; the main patch's records and bytes are let go.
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
