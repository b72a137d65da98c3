#include "engine/patcher.h"

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "engine/report.h"
#include "engine/text_copy.h"
#include "files/file_open.h"

Patcher::Patcher(const char* exeName, const char* patchFilePath, const char* sectionName,
                 ReportFn report)
    : Patcher(exeName, patchFilePath, sectionName, report, nullptr, 0) {}

Patcher::Patcher(const char* exeName, const char* patchFilePath, const char* sectionName,
                 ReportFn report, const Patch* edits, std::int32_t editCount)
    : report(report ? report : printToConsole) {
    run(exeName, sectionName, edits, editCount, [this, patchFilePath] {
        if (!patchFilePath) {
            this->report(msg::kNoPatchFile);
            error = true;
            return;
        }
        loadPatchFile(patchFilePath);
    });
}

Patcher::Patcher(const char* exeName, PatchList mainPatchList, const char* sectionName,
                 ReportFn report, const Patch* edits, std::int32_t editCount)
    : report(report ? report : printToConsole) {
    run(exeName, sectionName, edits, editCount, [this, &mainPatchList] {
        useMainPatches(std::move(mainPatchList));
        applyPatch();
    });
}

void Patcher::run(const char* exeName, const char* sectionName, const Patch* edits,
                  std::int32_t editCount, const std::function<void()>& patch) {
    pendingEdits = edits;
    pendingEditCount = editCount;
    whileMemoryLasts(
        [&] {
            this->sectionName = copyText(sectionName);
            ownsSectionName = true;

            exeFile = openForReading(exeName);
            if (!exeFile) {
                report(msg::kTargetNotFound, exeName);
                error = true;
                return false;
            }
            this->exeName = copyText(exeName);
            ownsExeName = true;
            patch();
            return true;
        },
        [this] {
            // An unfinished file goes: only a complete one ever has a result's name.
            newExeFile.discard();
            error = true;
            report(msg::kNoMemory);
        });
    pendingEdits = nullptr;
    pendingEditCount = 0;
}

Patcher::~Patcher() {
    if (ownsSectionName) delete[] sectionName;
    if (ownsExeName) delete[] exeName;
    releasePatches();
    if (ownsNewExeName) delete[] newExeName;
    // Read-only here, or closed already after its edits were synced: nothing to lose.
    if (exeFile) std::fclose(exeFile);
}

void Patcher::loadPatchFile(const char* path) {
    TextStream stream;
    const auto count = [this](TextStream& opened) {
        getNumberOfPatches(opened);
        return patchCount;
    };
    bool read = false;
    whileMemoryLasts(
        [&] {
            read = openPatchFile(stream, path, report) &&
                   countPatchLines(stream, sectionName, report, count);
            return true;
        },
        [&] { report(msg::kOutOfMemory, sectionName, path); });
    if (!read) {
        error = true;
        return;
    }
    // applyPatch makes the new executable before it looks at the error flag.
    readPatches(stream);
    applyPatch();
}
