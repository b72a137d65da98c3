#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

#include "engine/patch.h"
#include "engine/patch_list.h"
#include "files/staged_file.h"
#include "files/text_stream.h"

// The patch engine: one object per patch job.
//
// The constructor does the whole main patch: it opens the target executable for reading
// only, reads one section of the patch file, copies the target into a new file beside it that
// has no result's name yet, verifies every patch's old bytes in the copy and only then writes
// the new bytes. Then it puts the file on stable storage and names it, in one step that never
// replaces a file, the first free "<exe>.NNN.exe" (the next free one, should that name be
// taken meanwhile). Every outcome is reported through `report`, a success only once the file
// is complete under its name; every failure also sets the sticky error flag that hasError()
// returns. The target itself is never written.
//
// A main patch that does not match leaves the unpatched copy under the new name, as does a
// patch file whose lines fail once they are counted. A failed operation on the new file
// itself (a read, write, sync, close or naming) leaves no new file, and so does memory that
// runs out before the file is named ("Not enough memory ...", with the error flag set).
class Patcher {
public:
    // `patchFilePath` may be null (reported as a failure); `sectionName` must not be null;
    // a null `report` means printToConsole.
    Patcher(const char* exeName, const char* patchFilePath, const char* sectionName,
            ReportFn report = nullptr);

    // The same, with edits that are to follow the main patch (`editCount` records, needed
    // only until the constructor returns). They are verified against the main patch's result
    // and written before the file is named, so that the one success message stands for all
    // of it. An edit that does not match leaves the file with the main patch alone, and its
    // mismatch is reported after the success message, as applyEdits() would report it; no
    // byte of the edits is written then.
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

    // Replaces the patch list by `count` records (their byte strings stay the caller's and
    // need to live only until this returns) and verifies, then writes them into the new
    // executable, on top of what is there, and syncs it. Reports the success message unless
    // `quiet`. Call only when hasError() is false. The file has its name already, so these
    // writes go into it in place; a job that knows its edits beforehand hands them to the
    // constructor instead.
    void applyEdits(const Patch* records, std::int32_t count, bool quiet);

    // The new executable's name once one was chosen, else null.
    const char* newExecutableName() const { return ownsNewExeName ? newExeName : nullptr; }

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
    // What both constructors do: copies the section name, opens the target, and then has
    // `patch` make the new executable, with `edits` to follow the main patch.
    void run(const char* exeName, const char* sectionName, const Patch* edits,
             std::int32_t editCount, const std::function<void()>& patch);

    // Reading the patch file, in one pass over the section: getNumberOfPatches finds it
    // (findSection) and counts its patch lines, reading each as it counts; readPatches then
    // takes them as the patch list, or reports the first malformed one.
    void loadPatchFile(const char* path);
    bool findSection(TextStream& stream);
    void getNumberOfPatches(TextStream& stream);
    void readPatches(TextStream& stream);
    void useMainPatches(PatchList list);

    // The new executable.
    void prepareNewExe();
    bool createNewExe();
    bool copyExe();  // false after reporting a failure
    bool publishNewExe();  // false after reporting a failure
    void setNewExeName(const std::string& name);

    // Verify and write passes.
    void applyPatch();
    // Reports that the main patch failed (after the patch that did not match, if any), sets
    // the error flag and removes an unfinished new file.
    void failApply(std::int32_t failing = -1);
    void writeEdits(const Patch* records, std::int32_t count, bool quiet);
    // One pass, verify or write, over the current patch list. False after a failure, which it
    // reports unless it is a mismatch: that is left in `failingPatch` for the caller to report.
    bool processPatches(bool write);
    std::FILE* passFile();
    bool verifyPatches(std::FILE* file);
    bool writePatches(std::FILE* file);
    void discardNewExe();
    void usePatchList(const Patch* records, std::int32_t count);
    void releasePatches();

    ReportFn report;
    bool ownsSectionName = false;
    bool ownsExeName = false;
    bool ownsPatches = false;
    bool ownsNewExeName = false;
    bool error = false;
    char* exeName = nullptr;
    char* newExeName = nullptr;
    std::int32_t patchCount = -1;
    Patch* patches = nullptr;
    std::FILE* exeFile = nullptr;
    // The new executable while it is made, until it is named.
    StagedFile newExeFile;
    char* sectionName = nullptr;
    // The main patch: the records that `patches` points to while it is applied, and their
    // bytes. It frees itself; `ownsPatches` is for the array that applyEdits makes.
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
