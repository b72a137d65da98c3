// What job/after_failure.h adds after a failed job, where the front ends' own tests do not
// reach: files that are gone by then, and failures that get nothing more.
#include "job/after_failure.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

#include "sample/sample_game.h"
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

// A file that went missing since the job failed: nothing is better than a guess.
TEST_F(AfterFailureTest, WithoutTheFilesThereIsNothingToSay) {
    const PatchJobResult failed = failedWith(JobFailure::mainMismatch);
    for (const char* file : {"patchData.ini", "Kesmora.exe"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(std::rename(file, "away"), 0);
        const FollowUp followUp = afterFailedJob(inputs, failed, FrontEnd::dialog);
        EXPECT_EQ(followUp.kind, FollowUp::Kind::nothing);
        EXPECT_EQ(followUp.text, "");
        ASSERT_EQ(std::rename("away", file), 0);
    }
}

}  // namespace
