#include "job/job_check.h"

#include "engine/messages.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "job/already_patched.h"
#include "job/changed_bytes.h"
#include "job/job_messages.h"
#include "job/message_capture.h"

namespace {

// A read of the target that failed is no data: the check fails with the reason, and is never
// taken for a mismatch. True after reporting it.
bool readFailed(const TargetFile& target, const char* exeName, JobCheck& check) {
    if (target.status().ok()) return false;
    check.failingPatch = -1;
    MessageCapture::report(msg::kReadError, exeName, target.status().reason().c_str());
    return true;
}

JobCheck::Outcome verify(const TargetFile& target, const char* exeName, JobCheck& check) {
    const PatchList& list = check.data.mainPatch;
    const EditRecords& edits = check.data.edits;
    const std::int32_t mainMismatch =
        firstMismatch(list.patches.data(), static_cast<std::int32_t>(list.patches.size()), target);
    if (readFailed(target, exeName, check)) return JobCheck::Outcome::fails;
    if (mainMismatch >= 0) {
        check.failingPatch = mainMismatch;
        const bool patchedBefore = holdsMainPatch(list, edits, readerOver(target));
        if (readFailed(target, exeName, check)) return JobCheck::Outcome::fails;
        if (patchedBefore) return JobCheck::Outcome::alreadyPatched;
        reportMainPatchFailed(MessageCapture::report, mainMismatch);
        return JobCheck::Outcome::mainMismatch;
    }
    const std::int32_t editMismatch =
        firstMismatch(edits.records, kEditCount, readerAfter(target, list));
    if (readFailed(target, exeName, check)) return JobCheck::Outcome::fails;
    if (editMismatch >= 0) {
        check.failingPatch = editMismatch;
        reportMismatch(MessageCapture::report, editMismatch);
        return JobCheck::Outcome::editMismatch;
    }
    return JobCheck::Outcome::matches;
}

JobCheck::Outcome runSteps(const PatchJobInputs& inputs, const TargetFile& target,
                           TextStream* patchFile, JobCheck& check) {
    const ReportFn report = MessageCapture::report;
    if (!chooseSection(inputs, check.section, report) ||
        !prepareEdits(check.data.edits, inputs.selections, check.section, inputs.offsetsPath,
                      report)) {
        return JobCheck::Outcome::fails;
    }
    if (!target.readable()) {
        report(msg::kTargetNotFound, inputs.exeName);
        return JobCheck::Outcome::fails;
    }
    const bool read =
        patchFile ? loadPatchList(*patchFile, check.section.c_str(), report, check.data.mainPatch)
                  : loadPatchList(inputs.patchFilePath, check.section.c_str(), report,
                                  check.data.mainPatch);
    if (!read) return JobCheck::Outcome::fails;
    return verify(target, inputs.exeName, check);
}

}  // namespace

JobCheck checkJob(const PatchJobInputs& inputs, const TargetFile& target, TextStream* patchFile) {
    JobCheck check;
    MessageCapture capture;
    check.outcome = runSteps(inputs, target, patchFile, check);
    check.messages = capture.messages();
    return check;
}
