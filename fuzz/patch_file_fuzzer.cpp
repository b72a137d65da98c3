// The patch job on a fuzzed patch file, for several section names. Checks that each job ends
// with a message, reports success exactly when nothing failed, leaves the target alone and no
// patched byte after a failure, and that ASCII text as UTF-16 with a mark gives the same jobs.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "job/message_capture.h"
#include "job/patch_job.h"

namespace {

const char kSuccessStart[] = "Patch successfully applied!";

// A small fixed target: byte i is 7 × i (mod 256), the tests' pattern, so the seed corpus
// holds patch lines whose old bytes match.
struct Job {
    std::string exe = fuzzPath("Kesmora.exe");
    std::string firstNewExe = exe + ".000.exe";
    std::string patchFile = fuzzPath("patchData.ini");
    std::string target;

    Job() {
        for (int i = 0; i < 256; ++i) {
            target.push_back(static_cast<char>(i * 7));
        }
        writeWhole(exe, reinterpret_cast<const std::uint8_t*>(target.data()), target.size());
    }
};

bool isSuccess(const std::string& message) {
    return message.rfind(kSuccessStart, 0) == 0;
}

// Runs one job, checks it, and returns its messages.
std::vector<std::string> runOne(const Job& job, const char* section) {
    MessageCapture capture;
    bool failed;
    std::string newExe;
    {
        PatchJobInputs inputs;
        inputs.exeName = job.exe.c_str();
        inputs.patchFilePath = job.patchFile.c_str();
        inputs.report = &capture;
        JobFiles files = jobFilesFor(inputs);
        // The job's steps from the target on, without edits.
        JobOutcome outcome;
        MainPatch main;
        if (const auto stopped = readMainPatch(inputs, files, section, main, capture)) {
            outcome = *stopped;
        } else {
            const Patcher patcher(inputs.exeName, files.target().stream(), std::move(main), capture,
                                  nullptr, 0, findNewExeSlot(inputs.exeName));
            outcome = patcher.outcome();
        }
        failed = !outcome.succeeded();
        newExe = outcome.newFile;
    }
    const std::vector<std::string> messages = capture.messages();
    require(!messages.empty());
    std::size_t successes = 0;
    for (const std::string& m : messages) {
        successes += isSuccess(m) ? 1 : 0;
    }
    require(successes == (failed ? 0u : 1u));
    require(failed || isSuccess(messages.back()));

    std::string bytes;
    require(readWhole(job.exe, bytes) && bytes == job.target);
    if (newExe.empty()) return messages;
    // Every job starts in a folder without copies, so it takes the first name.
    require(newExe == job.firstNewExe);
    const bool present = readWhole(newExe, bytes);
    if (failed) {
        require(!present || bytes == job.target);
    } else {
        require(present && bytes.size() == job.target.size());
    }
    std::remove(newExe.c_str());
    return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const Job job;
    writeWhole(job.patchFile, data, size);
    const std::vector<std::string> sections = sectionsToTry(job.patchFile);
    std::vector<std::vector<std::string>> messages;
    for (const std::string& section : sections) {
        messages.push_back(runOne(job, section.c_str()));
    }
    // The same text as UTF-16 with a byte-order mark must give exactly the same jobs.
    const std::string utf16 = asUtf16WithMark(data, size);
    if (utf16.empty()) return 0;
    writeWhole(job.patchFile, reinterpret_cast<const std::uint8_t*>(utf16.data()), utf16.size());
    for (std::size_t k = 0; k < sections.size(); ++k) {
        require(runOne(job, sections[k].c_str()) == messages[k]);
    }
    return 0;
}
