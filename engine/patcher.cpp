#include "engine/patcher.h"

#include "engine/messages.h"
#include "engine/out_of_memory.h"

Patcher::Patcher(const char* exeName, std::FILE* target, MainPatch mainPatch, ReportFn report,
                 const Patch* edits, std::int32_t editCount)
    : report(report),
      exeName(exeName),
      exeFile(target),
      mainPatches(std::move(mainPatch)),
      pendingEdits(edits),
      pendingEditCount(editCount) {
    patchCount = static_cast<std::int32_t>(mainPatches.list.patches.size());
    patches = mainPatches.list.patches.data();
    whileMemoryLasts(
        [this] {
            applyPatch();
            return true;
        },
        [this] {
            // An unfinished file goes: only a complete one ever has a result's name.
            newExeFile.discard();
            fail(JobOutcome::stoppedAt(JobOutcome::Step::memory));
            this->report(msg::kNoMemory);
        });
    pendingEdits = nullptr;
    pendingEditCount = 0;
    if (!failed_) outcome_ = JobOutcome::stoppedAt(JobOutcome::Step::done);
    if (published_) outcome_.newFile = newExeName;
}

void Patcher::fail(JobOutcome outcome) {
    if (failed_) return;
    failed_ = true;
    outcome_ = std::move(outcome);
}

void Patcher::failOnNewFile(JobOutcome::Fault fault, IoStatus status) {
    JobOutcome outcome = JobOutcome::stoppedAt(JobOutcome::Step::newFile);
    outcome.fault = fault;
    outcome.file = newExeName;
    outcome.status = std::move(status);
    fail(std::move(outcome));
}
