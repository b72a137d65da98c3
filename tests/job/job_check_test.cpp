#include "job/target/job_check.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "job/patch_job.h"
#include "support/edit_fixture.h"
#include "support/game_folder.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::recordedMessages;
using testing_support::writeFile;
using Messages = std::vector<std::string>;
using Outcome = JobCheck::Outcome;

// Messages count patches from 1, failingPatch from 0, so "Patch 1" goes with index 0.
const char kMainMismatch[] = "Patch 1: patch did not match data from file";
const char kApplyFailed[] = "Failed to apply patch";

// The edit fixture's game in a folder of its own, as the working folder: section [S].
class JobCheckTest : public ::testing::Test {
protected:
    // A fresh start: the game alone in the folder.
    void writeGame() const {
        folder.empty();
        fixture.writeGame("S");
    }
    // The check of a job on the files of `inputs`, each read afresh.
    static JobCheck checkOf(const PatchJobInputs& inputs) {
        JobFiles files(inputs.exeName, inputs.patchFilePath, inputs.offsetsPath);
        return checkJob(inputs, files);
    }
    static PatchJobInputs inputs(const std::string& section) {
        PatchJobInputs inputs;
        inputs.selections = Selections{kDefaultResolution, kCustomVersion, false, 0};
        inputs.customSection = section;
        inputs.report = &testing_support::recordMessage;
        return inputs;
    }

    testing_support::EditFixture fixture;
    testing_support::GameFolder folder;
};

// Each outcome, with the messages the job itself would show, in the job's order: where two
// steps would fail, the message is the one of the step the job takes first.
TEST_F(JobCheckTest, FindsWhatTheJobWouldDoWithTheJobsMessages) {
    struct Case {
        const char* what;
        std::string section;
        std::function<void()> change;  // to the game, before the check
        Outcome outcome;
        std::int32_t failingPatch;
        Messages messages;
    };
    const auto none = [] {};
    const std::string editSite = std::to_string(testing_support::EditFixture::editOffset(2));
    const Case cases[] = {
        {"the job would succeed", "S", none, Outcome::matches, -1, {}},
        {"no section name", "", none, Outcome::fails, -1, {"You must specify a section to use."}},
        {"no custom offsets file",
         "S",
         [] { fs::remove("customOffsets.ini"); },
         Outcome::fails,
         -1,
         {"Could not find offset file data \"customOffsets.ini\""}},
        {"no custom offsets file and no target: the offsets come first",
         "S",
         [] {
             fs::remove("customOffsets.ini");
             fs::remove("Kesmora.exe");
         },
         Outcome::fails,
         -1,
         {"Could not find offset file data \"customOffsets.ini\""}},
        {"no target and no patch file: the target comes first",
         "S",
         [] {
             fs::remove("Kesmora.exe");
             fs::remove("patchData.ini");
         },
         Outcome::fails,
         -1,
         {"Kesmora.exe not found."}},
        {"no patch file",
         "S",
         [] { fs::remove("patchData.ini"); },
         Outcome::fails,
         -1,
         {"Could not find file: patchData.ini"}},
        {"a section without patch lines",
         "S",
         [] { writeFile("patchData.ini", "[S]\n[T]\n"); },
         Outcome::fails,
         -1,
         {"No data found in section [S] of file patchData.ini"}},
        {"a malformed line",
         "S",
         [] { writeFile("patchData.ini", "[S]\n800 4 00\n"); },
         Outcome::fails,
         -1,
         {"Invalid patch line 1 in section [S] of file patchData.ini: the old bytes are "
          "fewer than the byte count"}},
        {"the main patch does not match",
         "S",
         [this] {
             std::string bytes = fixture.target;
             bytes[std::stoul(fixture.mainPatchLine, nullptr, 16)] ^= 1;
             writeFile("Kesmora.exe", bytes);
         },
         Outcome::mainMismatch,
         0,
         {kMainMismatch, kApplyFailed}},
        {"the target holds the main patch",
         "S",
         [this] { writeFile("Kesmora.exe", fixture.withMainPatch()); },
         Outcome::alreadyPatched,
         0,
         {}},
        {"an edit does not match where the main patch leaves it",
         "S",
         [this] {
             std::string bytes = fixture.target;
             bytes[testing_support::EditFixture::editOffset(2)] ^= 1;
             writeFile("Kesmora.exe", bytes);
         },
         Outcome::editMismatch,
         2,
         {"Patch 3: patch did not match data from file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeGame();
        c.change();
        const JobCheck check = checkOf(inputs(c.section));
        EXPECT_EQ(check.outcome, c.outcome);
        EXPECT_EQ(check.data.section, c.section);
        EXPECT_EQ(check.failingPatch, c.failingPatch);
        EXPECT_EQ(check.messages, c.messages);
        EXPECT_FALSE(fs::exists("Kesmora.exe.000.exe")) << "a check writes nothing";
        // The job on the same files: what the check found is what the job reports first.
        if (c.outcome == Outcome::alreadyPatched) continue;
        recordedMessages().clear();
        const JobOutcome job = testing_support::runJob(inputs(c.section));
        EXPECT_EQ(job.succeeded(), c.outcome == Outcome::matches);
        Messages fromJob = recordedMessages();
        if (c.outcome == Outcome::matches || c.outcome == Outcome::editMismatch) {
            // The job's success message comes first, and the check has none.
            ASSERT_FALSE(fromJob.empty());
            fromJob.erase(fromJob.begin());
        }
        EXPECT_EQ(fromJob, c.messages);
    }
}

// A read of the target that fails is never taken for a mismatch. The target is read last,
// after both data files.
TEST_F(JobCheckTest, AFailedReadOfTheTargetIsNoData) {
    writeGame();
    int reads = 0;
    // The comma counts the read and still yields 0, so this hook lets every call through.
    const auto countReads = [&reads](IoCall call) { return call == IoCall::read ? ++reads, 0 : 0; };
    {
        testing_support::ScopedIoFaultHook count(countReads);
        ASSERT_EQ(checkOf(inputs("S")).outcome, Outcome::matches);
    }
    const int last = reads;
    // The second hook counts with the same variable and must start from 0. It relies on both
    // checks making the same number of reads, which holds because the files are unchanged and read
    // afresh.
    reads = 0;
    testing_support::ScopedIoFaultHook failLastRead(
        [&reads, last](IoCall call) { return call == IoCall::read && ++reads == last ? EIO : 0; });
    const JobCheck check = checkOf(inputs("S"));
    EXPECT_EQ(check.outcome, Outcome::fails);
    // No patch is blamed: without the bytes there was nothing to compare.
    EXPECT_EQ(check.failingPatch, -1);
    EXPECT_EQ(check.messages,
              Messages{"Error reading Kesmora.exe: " + std::string(std::strerror(EIO))});
}

}  // namespace

// A file that is there but cannot be opened gives two lines, joined in order by the separator;
// a file that is not there gives one, with no separator.
TEST(FileFailureTextTest, JoinsTheLinesWithTheSeparatorBetweenThem) {
    const JobOutcome refused = JobOutcome::fileFailed(JobOutcome::Step::patchFile, "p.ini",
                                                      IoStatus::fromErrno(EACCES), false);
    const std::vector<std::string> lines = fileFailureLines(refused);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(fileFailureText(refused, " | "), lines[0] + " | " + lines[1]);
    const JobOutcome missing = JobOutcome::fileFailed(JobOutcome::Step::patchFile, "p.ini",
                                                      IoStatus::fromErrno(ENOENT), false);
    EXPECT_EQ(fileFailureText(missing, " | "), fileFailureLines(missing).front());
}
