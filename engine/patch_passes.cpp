// The verify and write passes over the new executable, and the patch list they go over. The
// job (patcher.cpp) calls in here and never the other way round: of the Patcher's other steps,
// the passes call only those that make the new file (new_exe.cpp).
#include <algorithm>
#include <cstdio>

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "engine/patch_verify.h"
#include "engine/patcher.h"
#include "files/block_writer.h"
#include "files/file_open.h"
#include "files/file_system.h"
#include "files/read_window.h"

void Patcher::applyPatch() {
    prepareNewExe();
    if (!newExeFile.isOpen()) return;
    if (error) {
        // The patch file failed after the count: the unpatched copy stays, as it always has.
        publishNewExe();
        return;
    }
    if (!processPatches(false)) {
        // A copy that does not match stays, unpatched, as it always has.
        if (failingPatch >= 0) {
            cause.mainMismatch = failingPatch;
            cause.copyLeft = publishNewExe();
        }
        failApply(failingPatch);
        return;
    }
    if (!processPatches(true)) {
        failApply();
        return;
    }
    std::int32_t editMismatch = -1;
    if (pendingEdits) {
        usePatchList(pendingEdits, pendingEditCount);
        if (!processPatches(false)) {
            if (failingPatch < 0) {
                failApply();
                return;
            }
            // Shown after the main patch's success, which the file then holds alone.
            editMismatch = failingPatch;
        } else if (!processPatches(true)) {
            failApply();
            return;
        }
    }
    if (!publishNewExe()) {
        failApply();
        return;
    }
    report(msg::kSuccess, newExeName, newExeName);
    if (editMismatch >= 0) reportMismatch(report, editMismatch);
}

void Patcher::failApply(std::int32_t failing) {
    reportMainPatchFailed(report, failing);
    error = true;
    newExeFile.discard();
}

void Patcher::applyEdits(const Patch* records, std::int32_t count, bool quiet) {
    whileMemoryLasts(
        [&] {
            writeEdits(records, count, quiet);
            return true;
        },
        [this] {
            // The edits may be written in part: the file goes, as after a failed write.
            report(msg::kNoMemory);
            error = true;
            if (ownsNewExeName) discardNewExe();
        });
}

void Patcher::writeEdits(const Patch* records, std::int32_t count, bool quiet) {
    usePatchList(records, count);
    if (!processPatches(false)) {
        if (failingPatch >= 0) reportMismatch(report, failingPatch);
        return;
    }
    if (!processPatches(true)) {
        discardNewExe();
        return;
    }
    // Success is reported only for bytes that are on stable storage.
    IoStatus status = fileSystem::syncFile(exeFile);
    const IoStatus closed = closeWritten(exeFile);
    exeFile = nullptr;
    if (status.ok()) status = closed;
    if (!status.ok()) {
        report(msg::kSaveError, newExeName, status.reason().c_str());
        discardNewExe();
        return;
    }
    if (!quiet) report(msg::kSuccess, newExeName, newExeName);
}

void Patcher::usePatchList(const Patch* records, std::int32_t count) {
    patchCount = count;
    releasePatches();
    const std::int32_t recordCount = count > 0 ? count : 0;
    patches = new Patch[recordCount];
    ownsPatches = true;
    std::copy(records, records + recordCount, patches);
}

void Patcher::releasePatches() {
    if (ownsPatches) delete[] patches;
    ownsPatches = false;
    patches = nullptr;
    mainPatches = PatchList();
}

bool Patcher::processPatches(bool write) {
    failingPatch = -1;
    std::FILE* file = passFile();
    if (!file) {
        report(msg::kNewExeMissing);
        error = true;
        return false;
    }
    return write ? writePatches(file) : verifyPatches(file);
}

std::FILE* Patcher::passFile() {
    // Until it is named, the passes work on the file being made.
    if (newExeFile.isOpen()) return newExeFile.stream();
    // Once named, each pass opens it again by its name. Anything the last pass wrote is on
    // disk already, so the close loses nothing.
    if (exeFile) std::fclose(exeFile);
    exeFile = nullptr;
    exeFile = ownsNewExeName ? openForUpdate(newExeName) : nullptr;
    return exeFile;
}

bool Patcher::verifyPatches(std::FILE* file) {
    ReadWindow window(file);
    const std::int32_t failing = firstMismatchIn(
        patches, patchCount,
        [&window](std::uint64_t offset, std::size_t size) { return window.view(offset, size); });
    if (!window.status().ok()) {
        // A read that failed is no data: it says nothing about whether the patch matches.
        report(msg::kReadError, newExeName, window.status().reason().c_str());
        error = true;
        return false;
    }
    if (failing < 0) return true;
    failingPatch = failing;
    error = true;
    return false;
}

bool Patcher::writePatches(std::FILE* file) {
    BlockWriter writer(file);
    for (std::int32_t i = 0; i < patchCount; ++i) {
        const Patch& patch = patches[i];
        if (patch.size > 0) {
            writer.write(patch.offset, patch.newBytes, static_cast<std::size_t>(patch.size));
        }
    }
    if (writer.flush()) return true;
    report(msg::kWriteError, newExeName, writer.status().reason().c_str());
    error = true;
    return false;
}

void Patcher::discardNewExe() {
    report(msg::kWriteFailed, newExeName);
    error = true;
    if (exeFile) std::fclose(exeFile);
    exeFile = nullptr;
    fileSystem::removeFile(newExeName);
}
