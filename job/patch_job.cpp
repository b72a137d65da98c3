/*
 * Carries out a patch job in two stages: readJob gathers the section name, the edits and the main
 * patch, and runJob hands them to a Patcher. Each reading step returns an outcome when it stops
 * the job and nothing when the next may run, so the first to stop decides the result. The edits
 * are read before the main patch because that step also settles the section name under which the
 * main patch is looked up. A caller that already holds a JobRead can pass it to runJob, which then
 * skips the first stage.
 */
#include "job/patch_job.h"

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "job/custom_offsets.h"
#include "job/job_messages.h"

namespace {

// The outcome of `step`, whose file is `stream`, where the step stops the job: the file
// itself when it failed, else the step's own message alone.
JobOutcome stoppedWith(JobOutcome::Step step, const TextStream& stream) {
    const IoStatus& status = stream.readStatus();
    if (status.ok()) return JobOutcome::stoppedAt(step);
    // isOpen tells a file that could not be opened from one that failed while being read.
    return JobOutcome::fileFailed(step, stream.path(), status, stream.isOpen());
}

// A file of `step` that could not be opened, said in the job's words.
JobOutcome notOpened(JobOutcome::Step step, const std::string& path, const IoStatus& status,
                     Reporter& report) {
    JobOutcome outcome = JobOutcome::fileFailed(step, path, status, false);
    report("%s", fileNotOpenedLine(outcome).c_str());
    return outcome;
}

std::optional<JobOutcome> readEdits(const PatchJobInputs& inputs, JobFiles& files, JobData& data,
                                    Reporter& report) {
    data.section = sectionNameFor(inputs.selections.version, inputs.customSection);
    // Empty only for a custom version with nothing typed, since the five editions have fixed
    // names.
    if (data.section.empty()) {
        report(msg::kNoCustomSection);
        return JobOutcome::stoppedAt(JobOutcome::Step::section);
    }
    // The default records have to be in place first, because the custom offsets move them.
    buildDefaultEdits(data.edits, inputs.selections.version);
    TextStream& offsetsFile = files.offsetsFile();
    if (!readCustomOffsets(data.edits.records, offsetsFile, data.section.c_str(), kEditCount,
                           report)) {
        return stoppedWith(JobOutcome::Step::customOffsets, offsetsFile);
    }
    applySelections(data.edits, inputs.selections);
    return std::nullopt;
}

}  // namespace

JobFiles jobFilesFor(const PatchJobInputs& inputs, ParsedSections* kept) {
    // A null patch path becomes an empty string here, but readMainPatch tests the pointer in
    // `inputs` and stops with its own message.
    return JobFiles(inputs.exeName, inputs.patchFilePath ? inputs.patchFilePath : "",
                    inputs.offsetsPath, kept);
}

std::optional<JobOutcome> readMainPatch(const PatchJobInputs& inputs, JobFiles& files,
                                        const std::string& section, MainPatch& main,
                                        Reporter& report) {
    // The target is asked for first, so when both files are absent the message names the target.
    const TargetFile& target = files.target();
    if (!target.readable()) {
        return notOpened(JobOutcome::Step::target, target.path(), target.status(), report);
    }
    if (!inputs.patchFilePath) {
        report(msg::kNoPatchFile);
        return JobOutcome::stoppedAt(JobOutcome::Step::patchFile);
    }
    TextStream& patchFile = files.patchFile();
    if (!patchFile.isOpen()) {
        return notOpened(JobOutcome::Step::patchFile, patchFile.path(), patchFile.readStatus(),
                         report);
    }
    bool linesFailed = false;
    bool listed = false;
    const bool read = whileMemoryLasts(
        [&] {
            const ParsedSections::Section& parsed = files.sections().get(patchFile, section);
            listed =
                reportPatchSection(patchFile, section.c_str(), parsed.lines, report, &linesFailed);
            // Ownership is shared, so the list survives if keepFor later clears the cached
            // sections.
            main.list = parsed.list;
            return true;
        },
        [&] { report(msg::kOutOfMemory, section.c_str(), inputs.patchFilePath); });
    if (!read) return JobOutcome::stoppedAt(JobOutcome::Step::memory);
    main.complete = listed;
    // A malformed line sets linesFailed and lets the job go on with an incomplete main patch;
    // without it, an unlisted section stops the job here.
    if (!listed && !linesFailed) return stoppedWith(JobOutcome::Step::patchFile, patchFile);
    return std::nullopt;
}

JobRead readJob(const PatchJobInputs& inputs, JobFiles& files, Reporter& report) {
    JobRead read;
    read.stopped = readEdits(inputs, files, read.data, report);
    if (!read.stopped) {
        read.stopped = readMainPatch(inputs, files, read.data.section, read.data.mainPatch, report);
    }
    return read;
}

JobOutcome runJob(const PatchJobInputs& inputs, JobFiles& files, std::optional<JobRead> read) {
    Reporter& report = *inputs.report;
    if (!read) read = readJob(inputs, files, report);
    if (read->stopped) return *read->stopped;
    // The edits go in before the new file is named, so that its one success message stands for
    // the whole job; a mismatch among them still follows that message.
    JobData& data = read->data;
    const NewExeSlot slot = data.newExe ? *data.newExe : findNewExeSlot(inputs.exeName);
    // The main patch is moved out, so data.mainPatch is spent from here on; the edits stay in
    // `data`, which lives until the outcome is returned.
    const Patcher patcher(inputs.exeName, files.target().stream(), std::move(data.mainPatch),
                          report, data.edits.records, kEditCount, slot);
    return patcher.outcome();
}
