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

JobCheck::Outcome verify(const PatchList& list, const EditRecords& edits,
                         const TargetFile& target, const char* exeName, JobCheck& check) {
    const std::int32_t mainMismatch = firstMismatch(
        list.patches.data(), static_cast<std::int32_t>(list.patches.size()), readerOver(target));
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
    check.bytesChanged = countChangedBytes(target, list, edits);
    if (readFailed(target, exeName, check)) return JobCheck::Outcome::fails;
    return JobCheck::Outcome::matches;
}

JobCheck::Outcome runSteps(const PatchJobInputs& inputs, const TargetFile& target,
                           JobCheck& check) {
    if (check.section.empty()) {
        MessageCapture::report(msg::kNoCustomSection);
        return JobCheck::Outcome::fails;
    }
    EditRecords edits;
    if (!prepareEdits(edits, inputs.selections, check.section, inputs.offsetsPath,
                      MessageCapture::report)) {
        return JobCheck::Outcome::fails;
    }
    if (!target.readable()) {
        MessageCapture::report(msg::kTargetNotFound, inputs.exeName);
        return JobCheck::Outcome::fails;
    }
    PatchList list;
    if (!loadPatchList(inputs.patchFilePath, check.section.c_str(), inputs.exeName,
                       MessageCapture::report, list)) {
        return JobCheck::Outcome::fails;
    }
    return verify(list, edits, target, inputs.exeName, check);
}

}  // namespace

JobCheck checkJob(const PatchJobInputs& inputs, const TargetFile& target) {
    JobCheck check;
    MessageCapture capture;
    check.section = sectionNameFor(inputs.selections.version, inputs.customSection);
    check.outcome = runSteps(inputs, target, check);
    check.messages = capture.messages();
    return check;
}
