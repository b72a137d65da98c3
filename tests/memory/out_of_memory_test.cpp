// Memory that runs out at any allocation of a job: each allocation, one after the other, fails
// once. The job never ends the process; it reports "Not enough memory ..." last and fails, and a
// file with a result's name is only ever the complete result.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "cli/run_cli.h"
#include "engine/patcher.h"
#include "job/follow_up/after_failure.h"
#include "job/patch_job.h"
#include "support/allocation_faults.h"
#include "support/game_folder.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FailedAllocation;
using testing_support::readFile;
using testing_support::recordedMessages;

const char kNoMemory[] = "Not enough memory to finish the job";
const char kNoMemoryToRead[] = "Not enough memory to read section [";

bool saysOutOfMemory(const std::string& message) {
    return message == kNoMemory || message.rfind(kNoMemoryToRead, 0) == 0;
}

// The results in `folder`, by name.
std::vector<std::string> resultsIn(const fs::path& folder) {
    std::vector<std::string> results;
    for (const std::string& name : testing_support::namesIn(folder)) {
        if (testing_support::isResultName(name)) results.push_back(name);
    }
    return results;
}

class OutOfMemoryTest : public testing_support::PatcherFixture {
protected:
    // Removes the results and the unfinished files that a run may leave.
    void clearResults() {
        for (const std::string& name : testing_support::namesIn(dir.path())) {
            if (name.rfind("Kesmora.exe.", 0) == 0) fs::remove(dir.path() / name);
        }
    }
    // After a run that met a failed allocation: a result, if any, is the whole `expected`.
    void expectNoWrongResult(const std::string& expected) {
        for (const std::string& name : resultsIn(dir.path())) {
            EXPECT_EQ(readFile(dir.file(name)), expected) << name;
        }
        EXPECT_EQ(testing_support::namesIn(dir.path()).size(), 3 + resultsIn(dir.path()).size())
            << "an unfinished file was left";
    }
};

TEST_F(OutOfMemoryTest, ThePatcherReportsItAtEveryAllocation) {
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01\x02") + lineAt(0x30, "\x03"));
    const unsigned char old[] = {static_cast<unsigned char>(target[0x80])}, now[] = {0x44};
    const Patch edit{0x80, old, now, 1};
    std::string expected = patched(0x10, "\x01\x02");
    expected[0x30] = 0x03;
    expected[0x80] = 0x44;
    testing_support::writeFile(dir.file("customOffsets.ini"), "");  // the folder's third file
    const std::string exePath = exe();
    // Also where the system makes no file without a name, and the new file has a temporary one.
    for (const bool unnamedRefused : {false, true}) {
        SCOPED_TRACE(unnamedRefused ? "named while it is made" : "unnamed while it is made");
        testing_support::ScopedIoFaultHook refuse([unnamedRefused](IoCall call) {
            return unnamedRefused && call == IoCall::openUnnamed ? EOPNOTSUPP : 0;
        });
        int failed = 0;
        for (long n = 0;; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            clearResults();
            recordedMessages().clear();
            recordedMessages().reserve(8);
            bool error;
            bool happened;
            {
                FailedAllocation fail(n);
                const JobOutcome patcher =
                    testing_support::runPatcher(exePath.c_str(), path.c_str(), "S", &edit, 1);
                error = !patcher.succeeded();
                happened = fail.happened();
            }
            if (!happened) {
                EXPECT_FALSE(error);
                EXPECT_EQ(messages(), std::vector<std::string>{successMessage(0)});
                break;
            }
            ++failed;
            EXPECT_TRUE(error);
            ASSERT_FALSE(messages().empty());
            EXPECT_TRUE(saysOutOfMemory(messages().back())) << messages().back();
            expectNoWrongResult(expected);
        }
        EXPECT_GT(failed, 10);
    }
}

// The dialog's job and the command line's, over the sample game.
class WholeJobOutOfMemoryTest : public ::testing::Test {
protected:
    WholeJobOutOfMemoryTest() { folder.startOver(0); }

    // One job of each kind that fails allocation `n`; whether it got that far.
    virtual bool run(long n) = 0;

    void sweep() {
        run(-1);  // the result of a job that meets no failure
        ASSERT_TRUE(succeeded);
        expected = readFile("Kesmora.exe.000.exe");
        int failed = 0;
        for (long n = 0;; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n));
            for (const std::string& name : folder.names()) {
                if (name.rfind("Kesmora.exe.", 0) == 0) fs::remove(name);
            }
            if (!run(n)) {
                EXPECT_TRUE(succeeded);
                EXPECT_EQ(readFile("Kesmora.exe.000.exe"), expected);
                break;
            }
            ++failed;
            EXPECT_FALSE(succeeded);
            EXPECT_TRUE(saysOutOfMemory(lastMessage)) << lastMessage;
            std::size_t others = 0;
            for (const std::string& name : folder.names()) {
                if (testing_support::isResultName(name)) {
                    EXPECT_EQ(readFile(name), expected) << name;
                } else if (name != "Kesmora.exe" && name != "patchData.ini" &&
                           name != "customOffsets.ini") {
                    ++others;
                }
            }
            EXPECT_EQ(others, 0u) << "an unfinished file was left";
        }
        EXPECT_GT(failed, 10);
    }

    testing_support::GameFolder folder;
    std::string expected;
    bool succeeded = false;
    std::string lastMessage;
};

class DialogJobOutOfMemoryTest : public WholeJobOutOfMemoryTest {
protected:
    bool run(long n) override {
        recordedMessages().clear();
        recordedMessages().reserve(8);
        PatchJobInputs inputs;
        inputs.selections = Selections{3, 0, true, 52000};
        inputs.report = &testing_support::recordMessage;
        bool happened;
        {
            FailedAllocation fail(n);
            succeeded = testing_support::runJob(inputs).succeeded();
            happened = fail.happened();
        }
        lastMessage = recordedMessages().empty() ? std::string() : recordedMessages().back();
        return happened;
    }
};

TEST_F(DialogJobOutOfMemoryTest, TheJobReportsItAtEveryAllocation) {
    sweep();
}

// What follows a failed job checks every section of the files that the job read: memory that
// runs out there leaves it with nothing to add, never with part of it, and never ends the
// program.
TEST(AfterFailureOutOfMemoryTest, MemoryThatRunsOutMeansNothingMoreIsSaid) {
    const testing_support::GameFolder folder;
    folder.startOver(1);
    PatchJobInputs inputs;
    inputs.selections = Selections{2, 0, false, 0};
    inputs.report = &testing_support::recordMessage;
    JobFiles files = jobFilesFor(inputs);
    const JobOutcome failed = runJob(inputs, files);
    ASSERT_TRUE(failed.copyLeft);
    const FollowUp whole = afterFailedJob(inputs, files, failed, FrontEnd::dialog);
    ASSERT_EQ(whole.kind, FollowUp::Kind::explanation);
    int failedAllocations = 0;
    for (long n = 0;; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        FollowUp followUp;
        bool happened;
        {
            FailedAllocation fail(n);
            followUp = afterFailedJob(inputs, files, failed, FrontEnd::dialog);
            happened = fail.happened();
        }
        if (!happened) break;
        ++failedAllocations;
        if (followUp.kind != FollowUp::Kind::nothing) {
            EXPECT_EQ(followUp.text, whole.text);
        }
    }
    EXPECT_GT(failedAllocations, 10);
}

// Room for what a run prints that takes no allocation: a string stream's own growth would fail
// too, and a stream swallows that.
class FixedBuffer : public std::streambuf {
public:
    FixedBuffer() { setp(data_, data_ + sizeof data_); }
    std::string str() const { return std::string(pbase(), pptr()); }

private:
    char data_[1 << 14];
};

class CommandLineOutOfMemoryTest : public WholeJobOutOfMemoryTest {
protected:
    bool run(long n) override {
        const char* const argv[] = {"kesmora-patch", "-r", "1280x1024", "-w", "52000"};
        FixedBuffer outText, errText;
        std::ostream out(&outText), err(&errText);
        int status;
        bool happened;
        {
            FailedAllocation fail(n);
            status = runCli(5, argv, out, err);
            happened = fail.happened();
        }
        succeeded = status == kExitSuccess;
        std::string text = errText.str();
        if (!text.empty()) text.pop_back();
        lastMessage = text.substr(text.rfind('\n') + 1);
        if (happened) {
            EXPECT_EQ(status, kExitJobFailed) << outText.str() << "\n--\n" << errText.str();
        }
        return happened;
    }
};

TEST_F(CommandLineOutOfMemoryTest, TheCommandLineReportsItAtEveryAllocation) {
    sweep();
}

}  // namespace
