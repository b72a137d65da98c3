// What job/follow_up/after_failure.h adds after a failed job, from the job's outcome and the
// files that the job read, where the front ends' table does not reach: the page's form, the
// command line's after a job, and the reads that follow a job.
#include "job/follow_up/after_failure.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "sample/sample_game.h"
#include "support/game_folder.h"
#include "support/io_fault_hook.h"
#include "support/recorder.h"
#include "support/test_files.h"

namespace {

using testing_support::ScopedIoFaultHook;

constexpr FrontEnd kForms[] = {FrontEnd::dialog, FrontEnd::commandLine, FrontEnd::page};
// The forms that the front ends' table (tests/cli/after_failure_rules_test.cpp) cannot reach
// after these jobs: the command line checks before it runs a job, and the page's tests run in
// browsers.
constexpr FrontEnd kFormsBeyondTheTable[] = {FrontEnd::commandLine, FrontEnd::page};

class AfterFailureTest : public ::testing::Test {
protected:
    // The UK sample, patched as US 1.02D: the main patch does not match.
    AfterFailureTest() {
        folder.startOver(1);
        inputs.selections = Selections{2, 0, false, 0};
        inputs.report = &testing_support::recordMessage;
    }

    // Runs the job of `inputs` on files of its own, which stay for what follows it.
    JobOutcome runJob() {
        testing_support::recordedMessages().clear();
        files =
            std::make_unique<JobFiles>(inputs.exeName, inputs.patchFilePath, inputs.offsetsPath);
        return ::runJob(inputs, *files);
    }
    FollowUp followUp(const JobOutcome& outcome, FrontEnd form) {
        return afterFailedJob(inputs, *files, outcome, form);
    }

    testing_support::GameFolder folder;
    PatchJobInputs inputs;
    std::unique_ptr<JobFiles> files;
};

const std::string kCopyNote =
    "Kesmora.exe.000.exe is an unchanged copy of Kesmora.exe: you can delete it.";

TEST_F(AfterFailureTest, AMismatchIsExplainedAndItsCopyNamedWhereTheFrontEndKeepsIt) {
    for (const FrontEnd form : kForms) {
        SCOPED_TRACE(static_cast<int>(form));
        const JobOutcome outcome = runJob();
        ASSERT_EQ(outcome.step, JobOutcome::Step::mainPatch);
        EXPECT_EQ(outcome.patch, 0);
        EXPECT_TRUE(outcome.copyLeft);
        const FollowUp after = followUp(outcome, form);
        EXPECT_EQ(after.kind, FollowUp::Kind::explanation);
        const std::string explanation = form == FrontEnd::commandLine
                                            ? "Kesmora.exe is the UK 1.02E edition: run "
                                              "kesmora-patch again with -E uk."
                                            : "This Kesmora.exe is the UK 1.02E edition: choose "
                                              "UK 1.02E and press Patch again.";
        // A paragraph of its own in a box, a line of its own on the command line; the page
        // keeps no file of a failed job.
        const std::string copy = form == FrontEnd::dialog        ? "\n\n" + kCopyNote
                                 : form == FrontEnd::commandLine ? "\n" + kCopyNote
                                                                 : "";
        EXPECT_EQ(after.text, explanation + copy);
        ASSERT_EQ(std::remove("Kesmora.exe.000.exe"), 0);
    }
}

// A patch file whose lines fail once its section is found leaves the unchanged copy, as a
// mismatch does, and the player is told of it the same way.
TEST_F(AfterFailureTest, TheCopyAfterAMalformedPatchFileIsNamed) {
    std::string patchData = testing_support::readFile("patchData.ini");
    const std::size_t us = patchData.find("[US 1.02D]\n");
    ASSERT_NE(us, std::string::npos);
    const std::size_t secondLine = patchData.find('\n', patchData.find('\n', us) + 1) + 1;
    patchData.insert(secondLine, "20 1 7 01\n");
    testing_support::writeFile("patchData.ini", patchData);
    for (const FrontEnd form : kFormsBeyondTheTable) {
        SCOPED_TRACE(static_cast<int>(form));
        const JobOutcome outcome = runJob();
        EXPECT_EQ(outcome.step, JobOutcome::Step::patchFile);
        EXPECT_TRUE(outcome.copyLeft);
        EXPECT_EQ(outcome.newFile, "Kesmora.exe.000.exe");
        const FollowUp after = followUp(outcome, form);
        if (form == FrontEnd::page) {
            EXPECT_EQ(after.kind, FollowUp::Kind::nothing);
            EXPECT_EQ(after.text, "");
        } else {
            EXPECT_EQ(after.kind, FollowUp::Kind::copyLeft);
            EXPECT_EQ(after.text, kCopyNote);
        }
        ASSERT_EQ(std::remove("Kesmora.exe.000.exe"), 0);
    }
}

// A file of the job that is there but cannot be opened: the job says only that it did not find
// it, and the follow-up names it with the system's reason; a file that is simply not there
// gets nothing more.
TEST_F(AfterFailureTest, AFileThatCouldNotBeOpenedIsNamedWithItsReason) {
    const struct {
        const char* file;
        const char* jobSays;
    } files[] = {
        // In the order in which the job opens them.
        {"customOffsets.ini", "Could not find offset file data \"customOffsets.ini\""},
        {"Kesmora.exe", "Kesmora.exe not found."},
        {"patchData.ini", "Could not find file: patchData.ini"},
    };
    const std::string reason = std::strerror(EACCES);
    for (long k = 0; k < 3; ++k) {
        SCOPED_TRACE(files[k].file);
        JobOutcome outcome;
        {
            long opens = 0;
            const ScopedIoFaultHook hook([&opens, k](IoCall call) {
                return call == IoCall::open && opens++ == k ? EACCES : 0;
            });
            outcome = runJob();
        }
        EXPECT_EQ(testing_support::recordedMessages(), std::vector<std::string>{files[k].jobSays});
        EXPECT_EQ(outcome.fault, JobOutcome::Fault::cannotOpen);
        EXPECT_EQ(outcome.file, files[k].file);
        for (const FrontEnd form : kFormsBeyondTheTable) {
            const FollowUp after = followUp(outcome, form);
            EXPECT_EQ(after.kind, FollowUp::Kind::readError);
            EXPECT_EQ(after.text, "Error reading " + std::string(files[k].file) + ": " + reason);
        }

        ASSERT_EQ(std::rename(files[k].file, "away"), 0);
        outcome = runJob();
        EXPECT_EQ(outcome.fault, JobOutcome::Fault::notThere);
        for (const FrontEnd form : kFormsBeyondTheTable) {
            EXPECT_EQ(followUp(outcome, form).kind, FollowUp::Kind::nothing);
        }
        ASSERT_EQ(std::rename("away", files[k].file), 0);
    }
}

// The job names its unchanged copy only once the copy is on disk under that name: after a
// failed sync or naming there is none, and no form tells the player to delete it.
TEST_F(AfterFailureTest, ACopyThatCouldNotBeNamedIsNotOfferedForDeletion) {
    for (const IoCall failing : {IoCall::sync, IoCall::name}) {
        for (const FrontEnd form : kFormsBeyondTheTable) {
            SCOPED_TRACE(testing_support::nameOf(failing) + " fails, form " +
                         std::to_string(static_cast<int>(form)));
            JobOutcome outcome;
            {
                const ScopedIoFaultHook hook(
                    [failing](IoCall call) { return call == failing ? EIO : 0; });
                outcome = runJob();
            }
            EXPECT_EQ(outcome.step, JobOutcome::Step::mainPatch);
            EXPECT_FALSE(outcome.copyLeft);
            EXPECT_EQ(outcome.newFile, "");
            EXPECT_FALSE(testing_support::exists("Kesmora.exe.000.exe"));
            const FollowUp after = followUp(outcome, form);
            EXPECT_EQ(after.kind, FollowUp::Kind::explanation);
            EXPECT_NE(after.text, "");
            EXPECT_EQ(after.text.find("delete"), std::string::npos) << after.text;
        }
    }
}

// What follows a job reads what the job read: after a mismatch, the explanation opens none of
// the job's files again, however many sections it holds the target against.
TEST_F(AfterFailureTest, TheExplanationOpensNoFileAgain) {
    const JobOutcome outcome = runJob();
    ASSERT_EQ(outcome.step, JobOutcome::Step::mainPatch);
    long opens = 0;
    const ScopedIoFaultHook count([&opens](IoCall call) {
        opens += call == IoCall::open ? 1 : 0;
        return 0;
    });
    for (const FrontEnd form : kForms) {
        EXPECT_EQ(followUp(outcome, form).kind, FollowUp::Kind::explanation);
    }
    EXPECT_EQ(opens, 0);
}

// The disk or share fails while the explanation reads the target: a read that failed is no
// data, and an explanation built on it would be a guess. Each read in turn fails, and every
// one after it: the failed read is named with the system's reason, and nothing is made of the
// bytes read before it.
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
             ASSERT_TRUE(runJob().succeeded());
             files.reset();  // the job's files are let go: Windows removes no open file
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp();
        long reads = 0;
        {
            JobOutcome outcome = runJob();
            ASSERT_EQ(outcome.step, JobOutcome::Step::mainPatch);
            const ScopedIoFaultHook count([&reads](IoCall call) {
                reads += call == IoCall::read ? 1 : 0;
                return 0;
            });
            const FollowUp clean = followUp(outcome, FrontEnd::dialog);
            ASSERT_EQ(clean.text.rfind(c.explanation, 0), 0u) << clean.text;
            ASSERT_EQ(std::remove(outcome.newFile.c_str()), 0);
        }
        ASSERT_GT(reads, 0);
        for (long first = 0; first < reads; ++first) {
            SCOPED_TRACE("reads fail from read " + std::to_string(first) + " of " +
                         std::to_string(reads));
            for (const FrontEnd form : {FrontEnd::dialog, FrontEnd::commandLine}) {
                const JobOutcome outcome = runJob();
                ASSERT_EQ(std::remove(outcome.newFile.c_str()), 0);
                FollowUp after;
                {
                    long seen = 0;
                    const ScopedIoFaultHook fail([&seen, first](IoCall call) {
                        return call == IoCall::read && seen++ >= first ? EIO : 0;
                    });
                    after = followUp(outcome, form);
                }
                EXPECT_EQ(after.kind, FollowUp::Kind::readError);
                // The copy that the job left is named after it, as after any explanation.
                EXPECT_EQ(after.text,
                          "Error reading Kesmora.exe: " + std::string(std::strerror(EIO)) +
                              (form == FrontEnd::dialog ? "\n\n" : "\n") + kCopyNote);
                EXPECT_FALSE(after.patchedBefore);
            }
        }
    }
}

}  // namespace
