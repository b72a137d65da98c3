#include "job/target/job_check.h"

#include <new>

#include "engine/patch_verify.h"
#include "job/message_capture.h"
#include "job/target/already_patched.h"
#include "job/target/changed_bytes.h"

namespace {

JobCheck::Outcome verify(const TargetFile& target, JobCheck& check, Reporter& report) {
    const PatchList& list = *check.data.mainPatch.list;
    const EditRecords& edits = check.data.edits;
    const std::int32_t mainMismatch = firstMismatch(
        list.patches.data(), static_cast<std::int32_t>(list.patches.size()), readerOver(target));
    if (mainMismatch >= 0) {
        check.failingPatch = mainMismatch;
        if (holdsMainPatch(list, edits, readerOver(target)))
            return JobCheck::Outcome::alreadyPatched;
        reportMainPatchFailed(report, mainMismatch);
        return JobCheck::Outcome::mainMismatch;
    }
    const std::int32_t editMismatch =
        firstMismatch(edits.records, kEditCount, readerAfter(target, list));
    if (editMismatch >= 0) {
        check.failingPatch = editMismatch;
        reportMismatch(report, editMismatch);
        return JobCheck::Outcome::editMismatch;
    }
    return JobCheck::Outcome::matches;
}

}  // namespace

JobCheck checkJob(const PatchJobInputs& inputs, JobFiles& files) {
    JobCheck check;
    MessageCapture capture;
    JobRead read = readJob(inputs, files, capture);
    check.data = std::move(read.data);
    if (read.stopped) {
        // A check that could not finish says nothing about the job.
        if (read.stopped->step == JobOutcome::Step::memory) throw std::bad_alloc();
        check.outcome = JobCheck::Outcome::fails;
    } else if (!check.data.mainPatch.complete) {
        // The job would copy the target unchanged: no job to run.
        check.outcome = JobCheck::Outcome::fails;
    } else {
        check.outcome = verify(files.target(), check, capture);
    }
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
