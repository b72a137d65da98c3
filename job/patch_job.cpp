#include "job/patch_job.h"

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "engine/patcher.h"
#include "job/custom_offsets.h"
#include "job/job_messages.h"

namespace {

// What stopped a step whose file is `stream`: the file itself when it failed, else the
// step's own message alone.
JobOutcome stepOutcome(JobOutcome::Step step, const TextStream& stream) {
    const IoStatus& status = stream.readStatus();
    if (status.ok()) return JobOutcome::stoppedAt(step);
    return JobOutcome::fileFailed(step, stream.path(), status, stream.isOpen());
}

// Reads the main patch of `section`, with the job's messages. False when the job stops here,
// with `outcome` set. A malformed line in the found section gives an incomplete main patch:
// the job still copies, as it always has.
bool readMainPatch(const PatchJobInputs& inputs, JobFiles& files, const std::string& section,
                   MainPatch& main, JobOutcome& outcome) {
    const ReportFn report = inputs.report;
    if (!inputs.patchFilePath) {
        report(msg::kNoPatchFile);
        outcome = JobOutcome::stoppedAt(JobOutcome::Step::patchFile);
        return false;
    }
    TextStream& patchFile = files.patchFile();
    if (!patchFile.isOpen()) {
        report(msg::kPatchFileNotFound, inputs.patchFilePath);
        outcome = stepOutcome(JobOutcome::Step::patchFile, patchFile);
        return false;
    }
    bool linesFailed = false;
    bool listed = false;
    const bool read = whileMemoryLasts(
        [&] {
            listed = loadPatchList(patchFile, section.c_str(), report, main.list, &linesFailed);
            return true;
        },
        [&] { report(msg::kOutOfMemory, section.c_str(), inputs.patchFilePath); });
    if (!read) {
        outcome = JobOutcome::stoppedAt(JobOutcome::Step::memory);
        return false;
    }
    main.complete = listed;
    if (!listed && !linesFailed) outcome = stepOutcome(JobOutcome::Step::patchFile, patchFile);
    return listed || linesFailed;
}

// The engine's part: the new executable from the target, the main patch and the edits.
JobOutcome patchTarget(const PatchJobInputs& inputs, JobFiles& files, MainPatch main,
                       const Patch* edits, std::int32_t editCount) {
    const Patcher patcher(inputs.exeName, files.target().stream(), std::move(main), inputs.report,
                          edits, editCount);
    return patcher.outcome();
}

// Opens the target for the job; false, with the job's message, when it cannot.
bool openTarget(const PatchJobInputs& inputs, JobFiles& files, JobOutcome& outcome) {
    const TargetFile& target = files.target();
    if (target.readable()) return true;
    inputs.report(msg::kTargetNotFound, inputs.exeName);
    outcome =
        JobOutcome::fileFailed(JobOutcome::Step::target, target.path(), target.status(), false);
    return false;
}

}  // namespace

JobFiles jobFilesFor(const PatchJobInputs& inputs) {
    return JobFiles(inputs.exeName, inputs.patchFilePath ? inputs.patchFilePath : "",
                    inputs.offsetsPath);
}

bool chooseSection(const PatchJobInputs& inputs, std::string& section, ReportFn report) {
    section = sectionNameFor(inputs.selections.version, inputs.customSection);
    if (!section.empty()) return true;
    report(msg::kNoCustomSection);
    return false;
}

bool prepareEdits(EditRecords& edits, const Selections& selections, const std::string& section,
                  TextStream& offsetsFile, ReportFn report) {
    buildDefaultEdits(edits, selections.version);
    if (!readCustomOffsets(edits.records, offsetsFile, section.c_str(), kEditCount, report)) {
        return false;
    }
    applySelections(edits, selections);
    return true;
}

JobOutcome patchFromFiles(const PatchJobInputs& inputs, JobFiles& files, const std::string& section,
                          const Patch* edits, std::int32_t editCount) {
    JobOutcome outcome;
    whileMemoryLasts(
        [&] {
            MainPatch main;
            if (!openTarget(inputs, files, outcome) ||
                !readMainPatch(inputs, files, section, main, outcome)) {
                return false;
            }
            outcome = patchTarget(inputs, files, std::move(main), edits, editCount);
            return true;
        },
        [&] {
            outcome = JobOutcome::stoppedAt(JobOutcome::Step::memory);
            inputs.report(msg::kNoMemory);
        });
    return outcome;
}

JobOutcome runPatchJob(const PatchJobInputs& inputs, JobFiles& files) {
    JobOutcome outcome;
    whileMemoryLasts(
        [&] {
            std::string section;
            if (!chooseSection(inputs, section, inputs.report)) {
                outcome = JobOutcome::stoppedAt(JobOutcome::Step::section);
                return false;
            }
            EditRecords edits;
            if (!prepareEdits(edits, inputs.selections, section, files.offsetsFile(),
                              inputs.report)) {
                outcome = stepOutcome(JobOutcome::Step::customOffsets, files.offsetsFile());
                return false;
            }
            // The edits go in before the new file is named, so that its one success message
            // stands for the whole job; a mismatch among them still follows that message.
            outcome = patchFromFiles(inputs, files, section, edits.records, kEditCount);
            return true;
        },
        [&] {
            outcome = JobOutcome::stoppedAt(JobOutcome::Step::memory);
            inputs.report(msg::kNoMemory);
        });
    return outcome;
}

JobOutcome runPatchJob(const PatchJobInputs& inputs, JobFiles& files, JobData data) {
    JobOutcome outcome;
    whileMemoryLasts(
        [&] {
            if (!openTarget(inputs, files, outcome)) return false;
            outcome = patchTarget(inputs, files, MainPatch{std::move(data.mainPatch), true},
                                  data.edits.records, kEditCount);
            return true;
        },
        [&] {
            outcome = JobOutcome::stoppedAt(JobOutcome::Step::memory);
            inputs.report(msg::kNoMemory);
        });
    return outcome;
}
