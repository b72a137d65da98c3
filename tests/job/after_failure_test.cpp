// What job/after_failure.h adds after a failed job, where the front ends' own tests do not
// reach: files that are gone by then, and failures that get nothing more.
#include "job/after_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "sample/sample_game.h"
#include "support/io_fault_hook.h"
#include "support/recorder.h"
#include "support/test_files.h"

namespace {

class AfterFailureTest : public ::testing::Test {
protected:
    AfterFailureTest() : cwd(dir.path()) {
        EXPECT_TRUE(sample::writeSampleGame(dir.path().string(), 1));
        inputs.selections = Selections{2, 0, false, 0};
    }
    static PatchJobResult failedWith(JobFailure failure) {
        PatchJobResult result;
        result.failure = failure;
        return result;
    }

    testing_support::TempDir dir;
    testing_support::WorkingDirectory cwd;
    PatchJobInputs inputs;
};

TEST_F(AfterFailureTest, OnlyAMismatchOrARefusedFileGetsAFollowUp) {
    for (const FrontEnd form : {FrontEnd::dialog, FrontEnd::commandLine, FrontEnd::page}) {
        SCOPED_TRACE(static_cast<int>(form));
        EXPECT_EQ(afterFailedJob(inputs, failedWith(JobFailure::mainMismatch), form).kind,
                  FollowUp::Kind::explanation);
        for (const JobFailure failure :
             {JobFailure::none, JobFailure::other, JobFailure::newExeNotMade}) {
            // This folder takes new files: whatever kept the file out, it was not the folder.
            const FollowUp followUp = afterFailedJob(inputs, failedWith(failure), form);
            EXPECT_EQ(followUp.kind, FollowUp::Kind::nothing);
            EXPECT_EQ(followUp.text, "");
        }
    }
}

TEST_F(AfterFailureTest, TheCopyIsNamedOnlyWhenTheJobLeftOne) {
    const std::string note =
        "Kesmora.exe.004.exe is an unchanged copy of Kesmora.exe: you can delete it.";
    // A paragraph of its own in a box, a line of its own on the command line.
    for (const auto& [form, apart] :
         {std::make_pair(FrontEnd::dialog, "\n\n"), std::make_pair(FrontEnd::commandLine, "\n")}) {
        PatchJobResult failed = failedWith(JobFailure::mainMismatch);
        const std::string explanation = afterFailedJob(inputs, failed, form).text;
        EXPECT_EQ(explanation.find("unchanged copy"), std::string::npos);
        failed.unchangedCopy = "Kesmora.exe.004.exe";
        EXPECT_EQ(afterFailedJob(inputs, failed, form).text, explanation + apart + note);
    }
}

// The job names its unchanged copy only once the copy is on disk under that name: after a
// failed sync or naming there is none, and no form tells the player to delete it.
TEST_F(AfterFailureTest, ACopyThatCouldNotBeNamedIsNotOfferedForDeletion) {
    for (const IoCall failing : {IoCall::sync, IoCall::name}) {
        for (const FrontEnd form : {FrontEnd::dialog, FrontEnd::commandLine, FrontEnd::page}) {
            SCOPED_TRACE(testing_support::nameOf(failing) + " fails, form " +
                         std::to_string(static_cast<int>(form)));
            inputs.report = testing_support::recordMessage;
            PatchJobResult result;
            {
                const testing_support::ScopedIoFaultHook hook(
                    [failing](IoCall call) { return call == failing ? EIO : 0; });
                result = runPatchJob(inputs);
            }
            EXPECT_EQ(result.failure, JobFailure::mainMismatch);
            EXPECT_EQ(result.unchangedCopy, "");
            EXPECT_FALSE(testing_support::exists(result.newExeName));
            const FollowUp followUp = afterFailedJob(inputs, result, form);
            EXPECT_EQ(followUp.kind, FollowUp::Kind::explanation);
            EXPECT_NE(followUp.text, "");
            EXPECT_EQ(followUp.text.find("delete"), std::string::npos) << followUp.text;

            // Named, the same copy is offered.
            result = runPatchJob(inputs);
            EXPECT_EQ(result.unchangedCopy, "Kesmora.exe.000.exe");
            const std::string named = afterFailedJob(inputs, result, form).text;
            EXPECT_NE(named.find("Kesmora.exe.000.exe is an unchanged copy of Kesmora.exe: you "
                                 "can delete it."),
                      std::string::npos);
            ASSERT_EQ(std::remove("Kesmora.exe.000.exe"), 0);
        }
    }
}

// The disk or share fails while the explanation reads: a read that failed is no data, and an
// explanation built on it would be a guess. Each read in turn fails, and every one after it.
// A read that fails, whichever it is and however far the explanation got: the failed read is
// named with the system's reason, and nothing is made of the bytes read before it.
TEST_F(AfterFailureTest, AReadThatFailsPartwayIsNamedInsteadOfAnExplanation) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::string explanation;  // how it starts, without a failed read
    };
    const Case cases[] = {
        {"patched before",
         [this] {
             const Selections chosen = inputs.selections;
             inputs.selections = Selections{0, 1, false, 0};  // UK at 640x480
             ASSERT_TRUE(runPatchJob(inputs).succeeded);
             ASSERT_EQ(std::remove("Kesmora.exe"), 0);
             ASSERT_EQ(std::rename("Kesmora.exe.000.exe", "Kesmora.exe"), 0);
             inputs.selections = chosen;
         },
         "Kesmora.exe is already patched: [UK 1.02E] at 640x480"},
        {"the closest section",
         [] {
             std::string damaged = sample::targetBytes(1);
             damaged[0x2125] = static_cast<char>(~damaged[0x2125]);  // in UK's second patch
             testing_support::writeFile("Kesmora.exe", damaged);
         },
         "Kesmora.exe matches no section of patchData.ini. The closest is [UK 1.02E]"},
    };
    const PatchJobResult failed = failedWith(JobFailure::mainMismatch);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inputs.report = testing_support::recordMessage;
        c.setUp();
        long reads = 0;
        {
            const testing_support::ScopedIoFaultHook count([&reads](IoCall call) {
                reads += call == IoCall::read ? 1 : 0;
                return 0;
            });
            const FollowUp clean = afterFailedJob(inputs, failed, FrontEnd::dialog);
            ASSERT_EQ(clean.text.rfind(c.explanation, 0), 0u) << clean.text;
        }
        for (long first = 0; first < reads; ++first) {
            SCOPED_TRACE("reads fail from read " + std::to_string(first) + " of " +
                         std::to_string(reads));
            long seen = 0;
            const testing_support::ScopedIoFaultHook fail([&seen, first](IoCall call) {
                return call == IoCall::read && seen++ >= first ? EIO : 0;
            });
            for (const FrontEnd form : {FrontEnd::dialog, FrontEnd::commandLine}) {
                seen = 0;
                const FollowUp followUp = afterFailedJob(inputs, failed, form);
                EXPECT_EQ(followUp.kind, FollowUp::Kind::readError);
                const std::string reason = ": " + std::string(std::strerror(EIO));
                const bool named = followUp.text == "Error reading Kesmora.exe" + reason ||
                                   followUp.text == "Error reading patchData.ini" + reason ||
                                   followUp.text == "Error reading customOffsets.ini" + reason;
                EXPECT_TRUE(named) << followUp.text;
                EXPECT_FALSE(followUp.patchedBefore);
            }
        }
    }
}

// A file that went missing since the job failed: said in the job's words, never guessed at.
TEST_F(AfterFailureTest, AFileGoneSinceTheJobIsNamed) {
    const PatchJobResult failed = failedWith(JobFailure::mainMismatch);
    const struct {
        const char* file;
        const char* said;
    } cases[] = {
        {"patchData.ini", "Could not find file: patchData.ini"},
        {"Kesmora.exe", "Kesmora.exe not found."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(std::rename(c.file, "away"), 0);
        const FollowUp followUp = afterFailedJob(inputs, failed, FrontEnd::dialog);
        EXPECT_EQ(followUp.kind, FollowUp::Kind::readError);
        EXPECT_EQ(followUp.text, c.said);
        ASSERT_EQ(std::rename("away", c.file), 0);
    }
}

}  // namespace
