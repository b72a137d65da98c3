#include "engine/patcher.h"

#include <new>

#include "engine/file_open.h"
#include "engine/messages.h"
#include "engine/patch_list.h"
#include "engine/report.h"
#include "engine/text_copy.h"

Patcher::Patcher(const char* exeName, const char* patchFilePath, const char* sectionName,
                 ReportFn report)
    : Patcher(exeName, patchFilePath, sectionName, report, nullptr, 0) {}

Patcher::Patcher(const char* exeName, const char* patchFilePath, const char* sectionName,
                 ReportFn report, const Patch* edits, std::int32_t editCount)
    : report(report ? report : printToConsole), pendingEdits(edits), pendingEditCount(editCount) {
    this->sectionName = copyText(sectionName);
    ownsSectionName = true;

    exeFile = openForReading(exeName);
    if (!exeFile) {
        this->report(msg::kTargetNotFound, exeName);
        error = true;
        return;
    }
    this->exeName = copyText(exeName);
    ownsExeName = true;

    if (!patchFilePath) {
        this->report(msg::kNoPatchFile);
        error = true;
        return;
    }
    loadPatchFile(patchFilePath);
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

void Patcher::releasePatches() {
    if (ownsPatches) delete[] patches;
    ownsPatches = false;
    patches = nullptr;
    std::vector<unsigned char>().swap(patchBytes);
}

void Patcher::loadPatchFile(const char* path) {
    TextStream stream;
    if (!stream.open(path)) {
        report(msg::kPatchFileNotFound, path);
        error = true;
        return;
    }
    getNumberOfPatches(stream);
    if (reportReadError(stream, report)) {
        error = true;
        return;
    }
    if (patchCount <= 0) {
        reportNoPatchLines(sectionName, path, report);
        error = true;
        return;
    }
    patches = new (std::nothrow) Patch[patchCount]();
    if (!patches) {
        report(msg::kOutOfMemory, sectionName, path);
        error = true;
        return;
    }
    ownsPatches = true;
    // applyPatch makes the new executable before it looks at the error flag.
    readPatches(stream);
    applyPatch();
}
