// The verify and write passes over the new executable.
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

void Patcher::applyPatch(MainPatch mainPatch, const Patch* edits, std::int32_t editCount) {
    if (!mainPatch.complete) {
        // A malformed line in the found section: the unpatched copy stays, as it always has.
        keepCopy(JobOutcome::stoppedAt(JobOutcome::Step::patchFile));
        return;
    }
    const Patch* main = mainPatch.list->patches.data();
    const auto mainCount = static_cast<std::int32_t>(mainPatch.list->patches.size());
    std::int32_t mismatch = -1;
    if (!verifyPatches(main, mainCount, mismatch)) return failApply();
    if (mismatch >= 0) {
        // A copy that does not match stays, unpatched, as it always has.
        keepCopy(mismatchAt(JobOutcome::Step::mainPatch, mismatch));
        reportMainPatchFailed(report, mismatch);
        return;
    }
    if (!writePatches(main, mainCount)) return failApply();
    // The main patch is of no further use here.
    mainPatch.list.reset();
    std::int32_t editMismatch = -1;
    if (edits) {
        if (!verifyPatches(edits, editCount, editMismatch)) return failApply();
        // A mismatch is shown after the main patch's success, which the file then holds alone.
        if (editMismatch < 0 && !writePatches(edits, editCount)) return failApply();
    }
    if (!publishNewExe()) return failApply();
    report.success(msg::kSuccess, newExeName.c_str(), newExeName.c_str());
    if (editMismatch >= 0) {
        reportMismatch(report, editMismatch);
        const std::string newFile = outcome_.newFile;
        outcome_ = mismatchAt(JobOutcome::Step::edits, editMismatch);
        outcome_.newFile = newFile;
    }
}

void Patcher::keepCopy(JobOutcome outcome) {
    // The outcome is the step's that failed, even when the naming fails too.
    outcome.copyLeft = publishNewExe();
    if (outcome.copyLeft) {
        outcome.newFile = newExeName;
    } else {
        newExeFile.discard();
    }
    outcome_ = std::move(outcome);
}

void Patcher::failApply() {
    reportMainPatchFailed(report, -1);
    newExeFile.discard();
}

bool Patcher::verifyPatches(const Patch* patches, std::int32_t count, std::int32_t& mismatch) {
    ReadWindow window(newExeFile.stream());
    mismatch = firstMismatch(
        patches, count, [&window](std::uint64_t offset, unsigned char* into, std::size_t size) {
            return window.read(offset, into, size);
        });
    if (window.status().ok()) return true;
    // A read that failed is no data: it says nothing about whether the patch matches.
    report(msg::kReadError, newExeName.c_str(), window.status().reason().c_str());
    failOnNewFile(JobOutcome::Fault::ioError, window.status());
    return false;
}

bool Patcher::writePatches(const Patch* patches, std::int32_t count) {
    BlockWriter writer(newExeFile.stream());
    for (std::int32_t i = 0; i < count; ++i) {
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
