// The verify and write passes over the new executable.
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <vector>

#include "engine/file_open.h"
#include "engine/messages.h"
#include "engine/patch_verify.h"
#include "engine/patcher.h"

void Patcher::applyPatch() {
    prepareNewExe();
    if (error) return;
    if (!processPatches(false, false) || !processPatches(true, false)) {
        report(msg::kApplyFailed);
        error = true;
        return;
    }
    report(msg::kSuccess, newExeName, newExeName);
}

void Patcher::applyEdits(const Patch* records, std::int32_t count, bool quiet) {
    patchCount = count;
    releasePatches();
    const std::int32_t recordCount = count > 0 ? count : 0;
    patches = new Patch[recordCount];
    ownsPatches = true;
    std::copy(records, records + recordCount, patches);

    if (!processPatches(false, true)) return;
    if (!processPatches(true, true)) return;
    if (!quiet) report(msg::kSuccess, newExeName, newExeName);
}

bool Patcher::processPatches(bool write, bool edits) {
    // The main patch's write pass goes on with the stream that its verify pass opened.
    if (!write || edits) {
        if (exeFile) std::fclose(exeFile);
        exeFile = newExeName ? openForUpdate(newExeName) : nullptr;
    }
    if (!exeFile || std::ferror(exeFile)) {
        report(msg::kNewExeMissing);
        error = true;
        return false;
    }
    return write ? writePatches() : verifyPatches();
}

bool Patcher::verifyPatches() {
    const ByteReader readNewExe = [this](std::uint64_t offset, unsigned char* into,
                                         std::size_t size) {
        const bool read =
            seekFile(exeFile, offset) == 0 && std::fread(into, 1, size, exeFile) == size;
        std::clearerr(exeFile);
        return read;
    };
    const std::int32_t failing = firstMismatch(patches, patchCount, readNewExe);
    if (failing < 0) return true;
    report(msg::kMismatch, failing + 1);
    error = true;
    return false;
}

bool Patcher::writePatches() {
    bool written = true;
    for (std::int32_t i = 0; i < patchCount && written; ++i) {
        const Patch& patch = patches[i];
        if (patch.size <= 0) continue;
        const std::size_t size = static_cast<std::size_t>(patch.size);
        written = seekFile(exeFile, patch.offset) == 0 &&
                  std::fwrite(patch.newBytes, 1, size, exeFile) == size;
    }
    // Success is reported only for bytes that have left our buffers.
    if (written && std::fflush(exeFile) == 0) return true;
    report(msg::kWriteFailed, newExeName);
    error = true;
    discardNewExe();
    return false;
}

void Patcher::discardNewExe() {
    if (exeFile) std::fclose(exeFile);
    exeFile = nullptr;
    std::remove(newExeName);
}
