// The verify and write passes over the new executable. patcher.cpp calls in here; the passes
// call only new_exe.cpp's steps.
#include <cstdio>

#include "engine/messages.h"
#include "engine/patch_verify.h"
#include "engine/patcher.h"
#include "files/block_writer.h"
#include "files/read_window.h"

namespace {

JobOutcome mismatchAt(JobOutcome::Step step, std::int32_t patch) {
    JobOutcome outcome = JobOutcome::stoppedAt(step);
    outcome.fault = JobOutcome::Fault::mismatch;
    outcome.patch = patch;
    return outcome;
}

}  // namespace

void Patcher::applyPatch() {
    prepareNewExe();
    if (!newExeFile.isOpen()) return;
    if (!mainPatches.complete) {
        // A malformed line in the found section: the unpatched copy stays, as it always has.
        fail(JobOutcome::stoppedAt(JobOutcome::Step::patchFile));
        outcome_.copyLeft = publishNewExe();
        return;
    }
    if (!processPatches(false)) {
        // A copy that does not match stays, unpatched, as it always has.
        if (failingPatch >= 0) {
            fail(mismatchAt(JobOutcome::Step::mainPatch, failingPatch));
            outcome_.copyLeft = publishNewExe();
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
        useEdits();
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
    report(msg::kSuccess, newExeName.c_str(), newExeName.c_str());
    if (editMismatch >= 0) {
        reportMismatch(report, editMismatch);
        fail(mismatchAt(JobOutcome::Step::edits, editMismatch));
    }
}

void Patcher::failApply(std::int32_t failing) {
    reportMainPatchFailed(report, failing);
    // Every failure without an outcome of its own reported a failed file operation already.
    fail(JobOutcome::stoppedAt(JobOutcome::Step::newFile));
    newExeFile.discard();
}

void Patcher::useEdits() {
    // The main patch is of no further use: its memory goes back before the edits' passes.
    mainPatches.list = PatchList();
    patches = pendingEdits;
    patchCount = pendingEditCount;
}

bool Patcher::processPatches(bool write) {
    failingPatch = -1;
    std::FILE* file = newExeFile.stream();
    return write ? writePatches(file) : verifyPatches(file);
}

bool Patcher::verifyPatches(std::FILE* file) {
    ReadWindow window(file);
    const std::int32_t failing = firstMismatchIn(
        patches, patchCount,
        [&window](std::uint64_t offset, std::size_t size) { return window.view(offset, size); });
    if (!window.status().ok()) {
        // A read that failed is no data: it says nothing about whether the patch matches.
        report(msg::kReadError, newExeName.c_str(), window.status().reason().c_str());
        failOnNewFile(JobOutcome::Fault::ioError, window.status());
        return false;
    }
    if (failing < 0) return true;
    failingPatch = failing;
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
    report(msg::kWriteError, newExeName.c_str(), writer.status().reason().c_str());
    failOnNewFile(JobOutcome::Fault::ioError, writer.status());
    return false;
}
