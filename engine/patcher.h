#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/patch.h"
#include "engine/text_stream.h"

// The patch engine: one object per patch job.
//
// The constructor does the whole main patch: it opens the target executable for reading
// only, reads one section of the patch file, copies the target to the first free
// "<exe>.NNN.exe" beside it, verifies every patch's old bytes in the copy and only then
// writes the new bytes. Every outcome is reported through `report`; every failure also sets
// the sticky error flag that hasError() returns. The target itself is never written.
class Patcher {
public:
    // `patchFilePath` may be null (reported as a failure); `sectionName` must not be null;
    // a null `report` means printToConsole.
    Patcher(const char* exeName, const char* patchFilePath, const char* sectionName,
            ReportFn report = nullptr);
    ~Patcher();
    Patcher(const Patcher&) = delete;
    Patcher& operator=(const Patcher&) = delete;

    bool hasError() const { return error; }

    // Replaces the patch list by `count` records (their byte strings stay the caller's and
    // need to live only until this returns) and verifies, then writes them into the new
    // executable, on top of what is there. Reports the success message unless `quiet`.
    // Call only when hasError() is false.
    void applyEdits(const Patch* records, std::int32_t count, bool quiet);

    // The new executable's name once one was chosen, else null.
    const char* newExecutableName() const { return ownsNewExeName ? newExeName : nullptr; }

private:
    // Reading the patch file.
    void loadPatchFile(const char* path);
    bool findSection(TextStream& stream);
    void getNumberOfPatches(TextStream& stream);
    void readPatches(TextStream& stream);

    // The new executable.
    void prepareNewExe();
    bool createNewExe();
    bool copyExe();  // false after reporting a failure

    // Verify and write passes.
    void applyPatch();
    bool processPatches(bool write, bool edits);
    bool verifyPatches();
    bool writePatches();
    void discardNewExe();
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
    std::FILE* newExeFile = nullptr;
    char* sectionName = nullptr;
    // The bytes of the records that readPatches made, old then new for each record.
    std::vector<unsigned char> patchBytes;
};
