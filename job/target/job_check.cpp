#include "job/target/job_check.h"

#include "engine/messages.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "job/target/already_patched.h"
#include "job/target/changed_bytes.h"
#include "job/message_capture.h"

namespace {

JobCheck::Outcome verify(const TargetFile& target, JobCheck& check) {
    const PatchList& list = check.data.mainPatch;
    const EditRecords& edits = check.data.edits;
    const std::int32_t mainMismatch =
        firstMismatch(list.patches.data(), static_cast<std::int32_t>(list.patches.size()), target);
    if (mainMismatch >= 0) {
        check.failingPatch = mainMismatch;
        if (holdsMainPatch(list, edits, readerOver(target)))
            return JobCheck::Outcome::alreadyPatched;
        reportMainPatchFailed(MessageCapture::report, mainMismatch);
        return JobCheck::Outcome::mainMismatch;
    }
    const std::int32_t editMismatch =
        firstMismatch(edits.records, kEditCount, readerAfter(target, list));
    if (editMismatch >= 0) {
        check.failingPatch = editMismatch;
        reportMismatch(MessageCapture::report, editMismatch);
        return JobCheck::Outcome::editMismatch;
    }
    return JobCheck::Outcome::matches;
}

// The job's steps in the job's order, each file as the job would find it.
JobCheck::Outcome runSteps(const PatchJobInputs& inputs, JobFiles& files, JobCheck& check) {
    const ReportFn report = MessageCapture::report;
    if (!chooseSection(inputs, check.section, report)) return JobCheck::Outcome::fails;
    if (!prepareEdits(check.data.edits, inputs.selections, check.section, files.offsetsFile(),
                      report)) {
        return JobCheck::Outcome::fails;
    }
    if (!files.target().readable()) {
        report(msg::kTargetNotFound, inputs.exeName);
        return JobCheck::Outcome::fails;
    }
    TextStream& patchFile = files.patchFile();
    if (!patchFile.isOpen()) {
        report(msg::kPatchFileNotFound, inputs.patchFilePath);
        return JobCheck::Outcome::fails;
    }
    if (!loadPatchList(patchFile, check.section.c_str(), report, check.data.mainPatch)) {
        return JobCheck::Outcome::fails;
    }
    return verify(files.target(), check);
}

}  // namespace

JobCheck checkJob(const PatchJobInputs& inputs, JobFiles& files) {
    JobCheck check;
    MessageCapture capture;
    check.outcome = runSteps(inputs, files, check);
    check.messages = capture.messages();
    // Bytes that were not read tell nothing, so the read error is the answer. A file that
    // could not be opened keeps the job's own message, and its reason follows.
    if (const std::optional<JobOutcome> failure = files.readFailure()) {
        check.outcome = JobCheck::Outcome::fails;
        check.failingPatch = -1;
        if (failure->fault != JobOutcome::Fault::cannotOpen) check.messages.clear();
        check.messages.push_back(fileFailureReason(*failure));
        check.failure = *failure;
    }
    return check;
}
