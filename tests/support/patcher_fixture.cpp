#include "support/patcher_fixture.h"

#include <cstdio>

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "job/patch_job.h"

namespace testing_support {

std::string patchLine(std::uint32_t offset, const std::string& oldBytes,
                      const std::string& newBytes) {
    char head[32];
    std::snprintf(head, sizeof head, "%X %zu ", static_cast<unsigned>(offset), newBytes.size());
    return head + hexOf(oldBytes) + " " + hexOf(newBytes) + "\n";
}

std::string successMessageFor(const std::string& newExeName) {
    return "Patch successfully applied!\n\nPatched file saved as: " + newExeName + "\n\nMove " +
           newExeName + " into your Kesmora directory and run it instead of Kesmora.exe";
}

JobOutcome runJob(const PatchJobInputs& inputs) {
    JobFiles files = jobFilesFor(inputs);
    JobOutcome outcome;
    // Guarded as each front end's entry point is.
    whileMemoryLasts(
        [&] {
            outcome = ::runJob(inputs, files);
            return true;
        },
        [&] {
            outcome = JobOutcome::stoppedAt(JobOutcome::Step::memory);
            (*inputs.report)(msg::kNoMemory);
        });
    return outcome;
}

JobOutcome runJobHere(const Selections& selections, const std::string& customSection) {
    PatchJobInputs inputs;
    inputs.selections = selections;
    inputs.customSection = customSection;
    inputs.report = &recordMessage;
    recordedMessages().clear();
    return runJob(inputs);
}

JobOutcome runPatcher(const char* exe, const char* patchFile, const char* section,
                      const Patch* edits, std::int32_t editCount) {
    PatchJobInputs inputs;
    inputs.exeName = exe;
    inputs.patchFilePath = patchFile;
    inputs.report = &recordMessage;
    JobFiles files = jobFilesFor(inputs);
    JobOutcome outcome;
    // The job's steps from the target on, with these edits, guarded as a job is.
    whileMemoryLasts(
        [&] {
            MainPatch main;
            if (auto stopped = readMainPatch(inputs, files, section, main, recordMessage)) {
                outcome = *stopped;
                return false;
            }
            const Patcher patcher(exe, files.target().stream(), std::move(main), recordMessage,
                                  edits, editCount, findNewExeSlot(exe));
            outcome = patcher.outcome();
            return true;
        },
        [&] {
            outcome = JobOutcome::stoppedAt(JobOutcome::Step::memory);
            recordMessage(msg::kNoMemory);
        });
    return outcome;
}

PatcherFixture::PatcherFixture() : target(patternBytes(4096)) {
    // The recorder outlives each fixture, so messages of an earlier test would otherwise remain.
    recordedMessages().clear();
    writeFile(exe(), target);
}

std::string PatcherFixture::newExe(int serial) const {
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, ".%03d.exe", serial);
    return exe() + suffix;
}

std::string PatcherFixture::patchFile(const std::string& text) {
    writeFile(dir.file("patchData.ini"), text);
    return dir.file("patchData.ini");
}

std::string PatcherFixture::lineAt(std::uint32_t offset, const std::string& replacement) const {
    return patchLine(offset, target.substr(offset, replacement.size()), replacement);
}

std::string PatcherFixture::patched(std::uint32_t offset, const std::string& replacement) const {
    std::string bytes = target;
    // Keeps the length as long as the replacement ends within the target; past the end it would
    // grow.
    bytes.replace(offset, replacement.size(), replacement);
    return bytes;
}

std::string PatcherFixture::successMessage(int serial) const {
    return successMessageFor(newExe(serial));
}

}  // namespace testing_support
