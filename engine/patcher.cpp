#include "engine/patcher.h"

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "files/file_open.h"

Patcher::Patcher(const char* exeName, const char* patchFilePath, const char* sectionName,
                 ReportFn report, const Patch* edits, std::int32_t editCount)
    : report(report) {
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
    : report(report) {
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
            this->sectionName = sectionName;
            exeFile = openForReading(exeName);
            if (!exeFile) {
                report(msg::kTargetNotFound, exeName);
                error = true;
                return false;
            }
            this->exeName = exeName;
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
    // Read-only: nothing to lose.
    if (exeFile) std::fclose(exeFile);
}

void Patcher::loadPatchFile(const char* path) {
    TextStream stream;
    bool read = false;
    whileMemoryLasts(
        [&] {
            if (!openPatchFile(stream, path, report)) return false;
            getNumberOfPatches(stream);
            // Set last: memory that runs out on the way leaves it false.
            read = reportSectionFound(stream, sectionName.c_str(), patchCount, report);
            return read;
        },
        [&] { report(msg::kOutOfMemory, sectionName.c_str(), path); });
    if (!read) {
        error = true;
        return;
    }
    // applyPatch makes the new executable before it looks at the error flag.
    readPatches(stream);
    applyPatch();
}

void Patcher::getNumberOfPatches(TextStream& stream) {
    sectionLines = readSection(stream, sectionName.c_str(), mainPatches);
    if (sectionLines.count < 0) {
        error = true;
        return;
    }
    patchCount = sectionLines.count;
}

void Patcher::readPatches(TextStream& stream) {
    if (!reportMalformedLine(stream, sectionLines, sectionName.c_str(), report)) {
        error = true;
        return;
    }
    patches = mainPatches.patches.data();
}

void Patcher::useMainPatches(PatchList list) {
    mainPatches = std::move(list);
    patchCount = static_cast<std::int32_t>(mainPatches.patches.size());
    patches = mainPatches.patches.data();
}
