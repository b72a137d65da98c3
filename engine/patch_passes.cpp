// The verify and write passes over the new executable.
#include <algorithm>
#include <cstdio>

#include "engine/block_writer.h"
#include "engine/file_open.h"
#include "engine/messages.h"
#include "engine/patch_verify.h"
#include "engine/patcher.h"
#include "engine/read_window.h"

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
    ReadWindow window(exeFile);
    const ByteReader readNewExe = [&window](std::uint64_t offset, unsigned char* into,
                                            std::size_t size) {
        return window.read(offset, into, size);
    };
    const std::int32_t failing = firstMismatch(patches, patchCount, readNewExe);
    if (failing < 0) return true;
    report(msg::kMismatch, failing + 1);
    error = true;
    return false;
}

bool Patcher::writePatches() {
    BlockWriter writer(exeFile);
    for (std::int32_t i = 0; i < patchCount; ++i) {
        const Patch& patch = patches[i];
        if (patch.size > 0) writer.write(patch.offset, patch.newBytes, static_cast<std::size_t>(patch.size));
    }
    // Success is reported only for bytes that have reached the file.
    if (writer.flush()) return true;
    report(msg::kWriteFailed, newExeName);
    error = true;
    discardNewExe();
    return false;
}

void Patcher::discardNewExe() {
    if (exeFile) std::fclose(exeFile);
    exeFile = nullptr;
    removeFile(newExeName);
}
