// What the dialog alone shows after a failed job's own messages, over the fake window system and
// the sample game in a temporary folder: its question after a folder that takes no new files,
// and nothing after a failed write or a success. The rules that the command line shares are in
// tests/cli/after_failure_rules_test.cpp.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/dialog_job_fixture.h"
#include "support/fake_window_system.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"
#include "ui/control_ids.h"
#include "ui/dialog_selections.h"
#include "ui/main_dialog.h"

#if !defined(_WIN32)
#include "support/fault_injection.h"
#endif

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

constexpr int US = 0;                    // the sample game's edition, and its button
constexpr unsigned kInformation = 0x40;  // MB_OK | MB_ICONINFORMATION
constexpr unsigned kQuestion = 0x24;     // MB_YESNO | MB_ICONQUESTION
// The values of IDYES and IDNO, written out because this test also builds where there are no
// Windows headers.
constexpr int kYes = 6, kNo = 7;

using AfterFailureDialogTest = DialogJobFixture;

// A job whose write fails, and one that succeeds: the job's own messages, and nothing after
// them; a success reads nothing more than the job itself, the same file calls.
TEST_F(AfterFailureDialogTest, AFailedWriteAndASuccessGetNothingMore) {
    // A write that fails: the job's own messages, and nothing after them.
    const auto jobOwnMessages = [] {
        EXPECT_FALSE(testing_support::runJobHere(currentSelections()).succeeded());
        return testing_support::recordedMessages();
    };
    select(US);
    Messages shown[2];
    for (int run = 0; run < 2; ++run) {
        startOver(US);
        const testing_support::ScopedIoFaultHook hook(
            [](IoCall call) { return call == IoCall::write || call == IoCall::copy ? ENOSPC : 0; });
        shown[run] = run == 0 ? patch() : jobOwnMessages();
    }
    EXPECT_FALSE(shown[0].empty());
    EXPECT_EQ(shown[0], shown[1]);

    // A job that succeeds reads nothing more than the job itself: the same file calls.
    const auto callsOf = [this](const std::function<void()>& job) {
        startOver(US);
        testing_support::CallSequence calls;
        {
            const testing_support::ScopedIoFaultHook hook(std::ref(calls));
            job();
        }
        return calls.calls();
    };
    select(US);
    const std::vector<IoCall> dialog = callsOf([] { EXPECT_EQ(patch().size(), 1u); });
    const std::vector<IoCall> job =
        callsOf([] { EXPECT_TRUE(testing_support::runJobHere(currentSelections()).succeeded()); });
    EXPECT_EQ(dialog, job);
}

#if !defined(_WIN32)
// The folder mounted read-only, which root cannot write into either. Yes starts the program
// again as administrator, as it was started, and then quits; No, or a start that fails, does
// nothing more.
TEST_F(AfterFailureDialogTest, AFolderThatTakesNoNewFilesOffersToStartAgainAsAdministrator) {
    startOver(US);
    writeFile("patch data.ini", readFile("patchData.ini"));
    const std::string path = folder.path().string();
    const auto before = folder.names();
    const std::string hint =
        "The folder " + path +
        " does not accept new files, so the patched copy cannot be made there. Run Kesmora "
        "Patcher as administrator, or keep the game in a folder outside Program Files.\n\n"
        "Start Kesmora Patcher again as administrator?";
    struct Case {
        const char* what;
        int answer;
        bool startSucceeds;
        std::vector<std::string> after;  // starts and quits, in order
    };
    const Case cases[] = {
        {"Yes", kYes, true, {"start|ignored \"patch data.ini\"|C:\\Games\\Kesmora", "quit|0"}},
        {"Yes, but the start fails",
         kYes,
         false,
         {"start|ignored \"patch data.ini\"|C:\\Games\\Kesmora"}},
        {"No", kNo, true, {}},
    };
    std::string skipped;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing_support::ChildOutcome outcome = testing_support::runInChild([&] {
            std::string why = testing_support::privateMounts();
            if (why.empty()) why = testing_support::mountReadOnly(path);
            if (!why.empty()) return testing_support::skipChild(why);
            // The working folder was entered before the mount, and would bypass it.
            fs::current_path(path);
            fakeWindowSystem::State& fake = fakeWindowSystem::state();
            fake.arguments = {"C:\\Games\\Kesmora\\KesmoraPatcher.exe", "ignored",
                              "patch data.ini"};
            fake.workingFolder = "C:\\Games\\Kesmora";
            fake.questionAnswer = c.answer;
            fake.administratorStartSucceeds = c.startSucceeds;
            select(US);
            onMainDialogCommand(IDC_PATCH);
            for (const fakeWindowSystem::MessageBoxCall& box : fake.messageBoxes) {
                testing_support::recordMessage("box|%u|%s", box.type, box.text.c_str());
            }
            for (const auto& start : fake.administratorStarts) {
                testing_support::recordMessage("start|%s|%s", start.first.c_str(),
                                               start.second.c_str());
            }
            for (const int code : fake.quitExitCodes)
                testing_support::recordMessage("quit|%d", code);
            return 0;
        });
        if (outcome.skipped()) {
            skipped = outcome.messages.at(0);
            break;
        }
        std::vector<std::string> expected = {
            "box|" + std::to_string(kInformation) + "|Error copying data to new executable",
            "box|" + std::to_string(kQuestion) + "|" + hint};
        expected.insert(expected.end(), c.after.begin(), c.after.end());
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.messages, expected);
        EXPECT_EQ(folder.names(), before);
    }
    if (!skipped.empty()) GTEST_SKIP() << "cannot make a read-only folder here: " << skipped;
}

// The offer follows only a new file that could not be made. One that was made and then failed
// to fill (a full disk) gets the job's own messages alone, even when the folder has meanwhile
// stopped taking new files.
TEST_F(AfterFailureDialogTest, AFolderThatRefusesAfterTheNewFileWasMadeGetsNoOffer) {
    startOver(US);
    const std::string path = folder.path().string();
    const testing_support::ChildOutcome outcome = testing_support::runInChild([&] {
        const std::string why = testing_support::privateMounts();
        if (!why.empty()) return testing_support::skipChild(why);
        bool mounted = false;
        std::string mountFailure;
        const testing_support::ScopedIoFaultHook fullDisk([&](IoCall call) {
            if (call != IoCall::copy && call != IoCall::write) return 0;
            if (!mounted) {
                mounted = true;
                mountFailure = testing_support::mountReadOnly(path);
                // The working folder was entered before the mount, and would bypass it.
                fs::current_path(path);
            }
            return ENOSPC;
        });
        fakeWindowSystem::state().questionAnswer = kYes;
        select(US);
        onMainDialogCommand(IDC_PATCH);
        if (!mounted) return testing_support::skipChild("the job wrote nothing");
        if (!mountFailure.empty()) return testing_support::skipChild(mountFailure);
        for (const fakeWindowSystem::MessageBoxCall& box : fakeWindowSystem::state().messageBoxes) {
            testing_support::recordMessage("box|%u|%s", box.type, box.text.c_str());
        }
        for (const auto& start : fakeWindowSystem::state().administratorStarts) {
            testing_support::recordMessage("start|%s", start.first.c_str());
        }
        return 0;
    });
    if (outcome.skipped()) GTEST_SKIP() << outcome.messages.at(0);
    EXPECT_EQ(outcome.exitCode, 0);
    const std::string fullDisk = std::strerror(ENOSPC);
    EXPECT_EQ(outcome.messages, (Messages{"box|" + std::to_string(kInformation) +
                                              "|Error copying Kesmora.exe to "
                                              "Kesmora.exe.000.exe: " +
                                              fullDisk,
                                          "box|" + std::to_string(kInformation) +
                                              "|Error copying data to new executable"}));
}
#endif

}  // namespace
