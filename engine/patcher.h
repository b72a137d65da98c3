#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/patch.h"
#include "engine/patch_list.h"
#include "files/staged_file.h"
#include "files/text_stream.h"

// The patch engine: one object per patch job.
//
// The constructor does the whole job: it opens the target executable for reading only, reads
// one section of the patch file, copies the target into a new file beside it that has no
// result's name yet, verifies every patch's old bytes in the copy and only then writes the new
// bytes, then does the same with the edits over the main patch's result. Then it puts the file
// on stable storage and names it, in one step that never replaces a file, the first free
// "<exe>.NNN.exe" (the next free one, should that name be taken meanwhile). Every outcome is
// reported through `report`, a success only once the file is complete under its name; every
// failure also sets the sticky error flag that hasError() returns. The target itself is never
// written.
//
// A main patch that does not match leaves the unpatched copy under the new name, as does a
// patch file whose lines fail once they are counted. A failed operation on the new file
// itself (a read, write, sync, close or naming) leaves no new file, and so does memory that
// runs out before the file is named ("Not enough memory ...", with the error flag set).
class Patcher {
public:
    // `patchFilePath` may be null (reported as a failure); `sectionName` and `report` must not
    // be. `edits` (`editCount` records, needed only until the constructor returns) follow the
    // main patch: they are verified against its result and written before the file is named,
    // so that the one success message stands for all of it. An edit that does not match leaves
    // the file with the main patch alone, and its mismatch is reported after the success
    // message; no byte of the edits is written then.
    Patcher(const char* exeName, const char* patchFilePath, const char* sectionName,
            ReportFn report, const Patch* edits, std::int32_t editCount);

    // The same with the main patch read already, from section `sectionName` of a patch file
    // (by loadPatchList, which reports what a patch file can get wrong): the list takes the
    // place of the patch file, which is not opened again. It holds at least one patch.
    Patcher(const char* exeName, PatchList mainPatchList, const char* sectionName, ReportFn report,
            const Patch* edits, std::int32_t editCount);
    ~Patcher();
    Patcher(const Patcher&) = delete;
    Patcher& operator=(const Patcher&) = delete;

    bool hasError() const { return error; }

    // The new executable's name once one was chosen, else null.
    const char* newExecutableName() const {
        return newExeName.empty() ? nullptr : newExeName.c_str();
    }

    // What made the job fail, for a front end that says more about it afterwards.
    struct FailureCause {
        // The first record of the main patch whose old bytes were not in the copy, from 0;
        // -1 when the main patch did not fail so.
        std::int32_t mainMismatch = -1;
        // Then the unchanged copy stays, under newExecutableName().
        bool copyLeft = false;
        // No new file could be made beside the target at all: its folder refused it, or
        // something that cannot be read holds the free name.
        bool newExeNotMade = false;
    };
    const FailureCause& failureCause() const { return cause; }

private:
    // What both constructors do: keeps the section name, opens the target, and then has
    // `patch` make the new executable, with `edits` to follow the main patch.
    void run(const char* exeName, const char* sectionName, const Patch* edits,
             std::int32_t editCount, const std::function<void()>& patch);

    // Reading the patch file, in one pass over the section: getNumberOfPatches finds it and
    // counts its patch lines, reading each as it counts; readPatches then takes them as the
    // patch list, or reports the first malformed one.
    void loadPatchFile(const char* path);
    void getNumberOfPatches(TextStream& stream);
    void readPatches(TextStream& stream);
    void useMainPatches(PatchList list);

    // The new executable.
    void prepareNewExe();
    bool createNewExe();
    bool copyExe();        // false after reporting a failure
    bool publishNewExe();  // false after reporting a failure

    // Verify and write passes.
    void applyPatch();
    // Reports that the main patch failed (after the patch that did not match, if any), sets
    // the error flag and removes an unfinished new file.
    void failApply(std::int32_t failing = -1);
    // One pass, verify or write, over the current patch list in the file being made. False
    // after a failure, which it reports unless it is a mismatch: that is left in
    // `failingPatch` for the caller to report.
    bool processPatches(bool write);
    bool verifyPatches(std::FILE* file);
    bool writePatches(std::FILE* file);
    // The edits become the current list; the main patch's records and bytes are let go.
    void useEdits();

    ReportFn report;
    bool error = false;
    std::string exeName;     // set once the target has opened
    std::string newExeName;  // set once a free name was found
    std::int32_t patchCount = -1;
    // The current patch list: the main patch's records, then the edits.
    const Patch* patches = nullptr;
    std::FILE* exeFile = nullptr;
    // The new executable while it is made, until it is named.
    StagedFile newExeFile;
    std::string sectionName;
    // The main patch: the records that `patches` points to while it is applied, and their bytes.
    PatchList mainPatches;
    // What the pass over the section found, from getNumberOfPatches to readPatches.
    SectionLines sectionLines;
    // The edits given to the constructor, while it runs.
    const Patch* pendingEdits = nullptr;
    std::int32_t pendingEditCount = 0;
    // The first patch that did not match in the last verify pass, or -1.
    std::int32_t failingPatch = -1;
    FailureCause cause;
};
