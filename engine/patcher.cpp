#include "engine/patcher.h"

Patcher::Patcher(const char* exeName, std::FILE* target, MainPatch mainPatch, Reporter& report,
                 const Patch* edits, std::int32_t editCount, const NewExeSlot& slot)
    : report(report), exeName(exeName), exeFile(target) {
    if (prepareNewExe(slot)) applyPatch(std::move(mainPatch), edits, editCount);
}

void Patcher::failOnNewFile(JobOutcome::Fault fault, IoStatus status) {
    outcome_ = JobOutcome::stoppedAt(JobOutcome::Step::newFile);
    outcome_.fault = fault;
    outcome_.file = newExeName;
    outcome_.status = std::move(status);
}
