// What the dialog shows after a failed job's own messages, over the fake window system and the
// sample game in a temporary folder.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sample/sample_game.h"
#include "support/dialog_job_fixture.h"
#include "support/fake_window_system.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"
#include "support/unopenable_file.h"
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

enum Edition { US, UK, GR, FR, BIG5 };
// The labels of the dialog's edition buttons, as the resource script writes them.
const char* const kButtons[] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D", "Big5"};

const std::string kMismatch1 = "Patch 1: patch did not match data from file";
const std::string kFailed = "Failed to apply patch";
const std::string kCopyNote =
    "\n\nKesmora.exe.000.exe is an unchanged copy of Kesmora.exe: you can delete it.";
const std::string kOtherBuild =
    " It may be another build of the game, or modified: kesmora-patch identify Kesmora.exe "
    "tells more.";
constexpr unsigned kInformation = 0x40;  // MB_OK | MB_ICONINFORMATION
constexpr unsigned kQuestion = 0x24;     // MB_YESNO | MB_ICONQUESTION
constexpr int kYes = 6, kNo = 7;

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

class AfterFailureDialogTest : public DialogJobFixture {
protected:
    static Messages mismatchThen(const std::string& explanation) {
        return {kMismatch1, kFailed, explanation};
    }
};

TEST_F(AfterFailureDialogTest, AnotherEditionsExecutableNamesTheButtonToChoose) {
    for (int target = US; target <= BIG5; ++target) {
        for (int chosen = US; chosen <= BIG5; ++chosen) {
            if (chosen == target) continue;
            SCOPED_TRACE(std::string(kButtons[target]) + " chosen as " + kButtons[chosen]);
            startOver(target);
            select(chosen);
            const std::string button = kButtons[target];
            EXPECT_EQ(patch(),
                      mismatchThen("This Kesmora.exe is the " + button + " edition: choose " +
                                   button + " and press Patch again." + kCopyNote));
            const fakeWindowSystem::MessageBoxCall& box =
                fakeWindowSystem::state().messageBoxes.back();
            EXPECT_EQ(box.owner, g_hDialog);
            EXPECT_EQ(box.caption, "Kesmora Patcher");
            EXPECT_EQ(box.type, kInformation);
            // The copy that the note names is there, and unchanged.
            EXPECT_EQ(readFile("Kesmora.exe.000.exe"), readFile("Kesmora.exe"));
        }
    }
}

TEST_F(AfterFailureDialogTest, ACopyThatTheJobMadeIsAlreadyPatchedWithItsSettings) {
    struct Case {
        Edition edition;
        std::int32_t resolution;
        bool slow;
        std::int32_t value;
        Edition chosen;
        std::string copy;
    };
    const Case cases[] = {
        {US, 3, true, 40000, US, "[US 1.02D] at 1280x1024, world map slowed to 40000"},
        {UK, 0, false, 0, US, "[UK 1.02E] at 640x480, world map not slowed"},
        {GR, 4, true, 20000000, GR, "[GR 1.02D] at 1600x1200, world map slowed to 20000000"},
        {BIG5, 1, false, 0, FR, "[BIG5] at 800x600, world map not slowed"},
        {FR, 2, true, 2000, BIG5, "[FR 1.02D] at 1024x768, world map slowed to 2000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        startOver(c.edition);
        select(c.edition, c.resolution, c.slow, c.value);
        ASSERT_EQ(patch().size(), 1u);
        fs::rename("Kesmora.exe.000.exe", "Kesmora.exe");

        select(c.chosen);
        EXPECT_EQ(patch(), mismatchThen("Kesmora.exe is already patched: " + c.copy +
                                        ". Patch the original Kesmora.exe instead." + kCopyNote));
    }
}

TEST_F(AfterFailureDialogTest, AnExecutableThatNoSectionFitsNamesTheClosest) {
    struct Case {
        const char* what;
        std::string target;
        std::string offsets;
        std::string explanation;
    };
    std::string damaged = sample::targetBytes(UK);
    damaged[0x2125] = static_cast<char>(~damaged[0x2125]);  // in UK's second patch
    const Case cases[] = {
        {"one patch of UK damaged", damaged, sample::customOffsetsText(),
         "Kesmora.exe matches no section of patchData.ini. The closest is [UK 1.02E], where 10 "
         "of 11 patches match." +
             kOtherBuild},
        {"a file of none of them", "MZ", sample::customOffsetsText(),
         "Kesmora.exe matches no section of patchData.ini, and holds the bytes of none of its "
         "patches." +
             kOtherBuild},
        {"UK without its custom offsets", sample::targetBytes(UK),
         replaced(sample::customOffsetsText(), "[UK 1.02E]", "[UK OTHER]"),
         "Kesmora.exe matches no section of patchData.ini in full. Every patch of [UK 1.02E] "
         "matches, but a job with it stops with \"Unable to find version information in file "
         "\"customOffsets.ini\", section [UK 1.02E]\"." +
             kOtherBuild},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver(US);
        writeFile("Kesmora.exe", c.target);
        writeFile("customOffsets.ini", c.offsets);
        select(US);
        EXPECT_EQ(patch(), mismatchThen(c.explanation + kCopyNote));
    }
}

// The unchanged copy is named only once it is on disk under its name: a failed sync or naming
// leaves no copy, and nothing may tell the player to delete one.
TEST_F(AfterFailureDialogTest, ACopyThatCouldNotBeNamedIsNotOfferedForDeletion) {
    const std::string explanation =
        "This Kesmora.exe is the US 1.02D edition: choose US 1.02D and press Patch again.";
    const std::string saveError =
        "Error saving Kesmora.exe.000.exe: " + std::string(std::strerror(EIO));
    const auto failingEvery = [](IoCall kind) {
        return [kind](IoCall call) { return call == kind ? EIO : 0; };
    };
    const struct {
        const char* what;
        IoFaultHook hook;
        Messages shown;
        bool copyLeft;
    } cases[] = {
        {"the copy is named", nullptr, mismatchThen(explanation + kCopyNote), true},
        {"its sync fails",
         failingEvery(IoCall::sync),
         {saveError, kMismatch1, kFailed, explanation},
         false},
        {"its naming fails",
         failingEvery(IoCall::name),
         {saveError, kMismatch1, kFailed, explanation},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startOver(US);
        select(UK);
        const testing_support::ScopedIoFaultHook hook(c.hook);
        EXPECT_EQ(patch(), c.shown);
        EXPECT_EQ(testing_support::exists("Kesmora.exe.000.exe"), c.copyLeft);
    }
}

// A section that none of the five buttons selects: the box beside the last one does.
TEST_F(AfterFailureDialogTest, ASectionToTypeIsNamedWithWhereToTypeIt) {
    startOver(UK);
    for (const char* file : {"patchData.ini", "customOffsets.ini"}) {
        writeFile(file, replaced(readFile(file), "[UK 1.02E]", "[UK Gold]"));
    }
    select(GR);
    EXPECT_EQ(patch(), mismatchThen("This Kesmora.exe fits section [UK Gold]: type UK Gold in the "
                                    "box beside the last button, choose that button and press "
                                    "Patch again." +
                                    kCopyNote));

    // As it says.
    typeCustomSection("UK Gold");
    select(kCustomVersion);
    const Messages shown = patch();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Patch successfully applied!", 0), 0u) << shown[0];
}

// Their messages say all there is to say.
TEST_F(AfterFailureDialogTest, OtherFailuresAndSuccessGetNothingMore) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        Messages shown;
    };
    const Case cases[] = {
        {"no target", [] { fs::remove("Kesmora.exe"); }, {"Kesmora.exe not found."}},
        {"no patch file",
         [] { fs::remove("patchData.ini"); },
         {"Could not find file: patchData.ini"}},
        {"no such section in the patch file",
         [] {
             writeFile("patchData.ini",
                       replaced(readFile("patchData.ini"), "[US 1.02D]", "[US OTHER]"));
         },
         {"No data found in section [US 1.02D] of file patchData.ini"}},
        {"every free name used up",
         [] {
             char name[32];
             for (int serial = 0; serial <= 998; ++serial) {
                 std::snprintf(name, sizeof name, "Kesmora.exe.%03d.exe", serial);
                 writeFile(name, "");
             }
         },
         {"Error creating backup file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startOver(US);
        c.setUp();
        select(US);
        EXPECT_EQ(patch(), c.shown);
    }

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

// A file of the job that is there but cannot be opened: after the job's own message, which
// says only that it was not found, a box names the file with the system's reason.
TEST_F(AfterFailureDialogTest, AFileThatIsThereButCannotBeOpenedIsNamedWithItsReason) {
    for (const auto& f : testing_support::kJobFileMessages) {
        SCOPED_TRACE(f.file);
        startOver(US);
        select(US);
        Messages shown;
        {
            const testing_support::UnopenableFile held(f.file);
            shown = patch();
        }
        EXPECT_EQ(shown, (Messages{f.jobSays, "Error reading " + std::string(f.file) + ": " +
                                                  testing_support::UnopenableFile::reason()}));
        EXPECT_EQ(fakeWindowSystem::state().messageBoxes.back().type, kInformation);
        EXPECT_FALSE(testing_support::exists("Kesmora.exe.000.exe"));
    }
}

// A patch file whose line fails once its section is found leaves the unchanged copy, as it
// always has; the player is told of it as after a mismatch.
TEST_F(AfterFailureDialogTest, TheCopyLeftByAMalformedPatchFileIsNamed) {
    startOver(US);
    writeFile("patchData.ini",
              replaced(readFile("patchData.ini"), "[US 1.02D]\n", "[US 1.02D]\n20 1 7 01\n"));
    select(US);
    EXPECT_EQ(patch(), (Messages{"Invalid patch line 1 in section [US 1.02D] of file "
                                 "patchData.ini: the old bytes are fewer than the byte count",
                                 kCopyNote.substr(2)}));
    EXPECT_EQ(readFile("Kesmora.exe.000.exe"), readFile("Kesmora.exe"));
}

TEST_F(AfterFailureDialogTest, ANameHeldByAFolderGetsNoQuestionAndNoHint) {
    startOver(US);
    fs::create_directory("Kesmora.exe.000.exe");
    fakeWindowSystem::state().questionAnswer = kYes;
    select(US);
    EXPECT_EQ(patch(), Messages{"Error copying data to new executable"});
    EXPECT_TRUE(fakeWindowSystem::state().administratorStarts.empty());
    EXPECT_TRUE(fakeWindowSystem::state().quitExitCodes.empty());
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
