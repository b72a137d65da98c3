// What follows a failed job, rule by rule, in the dialog (over the fake window system) and on
// the command line (in this process): each rule a situation in a game folder, with all that
// each front end shows in it. The page's form is held in tests/job/after_failure_test.cpp and
// in its browser tests.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/dialog_job_fixture.h"
#include "support/fake_window_system.h"
#include "support/folder_snapshot.h"
#include "support/io_fault_hook.h"
#include "support/test_files.h"
#include "support/unopenable_file.h"
#include "ui/dialog_selections.h"
#include "ui/main_dialog.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CliRun;
using testing_support::readFile;
using testing_support::runKesmoraPatch;
using testing_support::writeFile;
using Args = std::vector<std::string>;
using Messages = std::vector<std::string>;

enum Edition { US, UK, GR, FR, BIG5 };
// The labels of the dialog's edition buttons, as the resource script writes them, and the
// command line's short names.
const char* const kButtons[] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D", "Big5"};
const char* const kShortNames[] = {"us", "uk", "gr", "fr", "big5"};

const std::string kMismatch1 = "Patch 1: patch did not match data from file";
const std::string kFailed = "Failed to apply patch";
const std::string kMismatchLines = kMismatch1 + "\n" + kFailed + "\n";
const std::string kCopyNote =
    "Kesmora.exe.000.exe is an unchanged copy of Kesmora.exe: you can delete it.";
const std::string kOtherBuild =
    " It may be another build of the game, or modified: kesmora-patch identify Kesmora.exe "
    "tells more.";
constexpr unsigned kInformation = 0x40;  // MB_OK | MB_ICONINFORMATION
constexpr int kYes = 6;

// A word with a space, quoted as this system's shells take it.
std::string quoted(const std::string& word) {
#if defined(_WIN32)
    return "\"" + word + "\"";
#else
    return "'" + word + "'";
#endif
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The dialog's boxes after a main patch that did not match: the job's two, then `followUp`.
Messages afterMismatch(const std::string& followUp) {
    return {kMismatch1, kFailed, followUp};
}

// What the dialog adds after an explanation: the copy that its job left, a paragraph of its own.
std::string withCopy(const std::string& explanation) {
    return explanation + "\n\n" + kCopyNote;
}

// A run of kesmora-patch that changes nothing in the folder, and all that it prints.
struct CliExpected {
    Args args;
    int status;
    std::string out;
    std::string err;
};

// A choice in the dialog: an edition's button, or the last one with a section typed beside it.
struct DialogChoice {
    std::int32_t version;
    std::string typed;
};

using Hold = std::function<std::shared_ptr<void>()>;

struct Rule {
    Rule(std::string what, int edition, std::int32_t chosen, Messages dialog,
         std::vector<CliExpected> cli)
        : what(std::move(what)),
          edition(edition),
          chosen(chosen),
          dialog(std::move(dialog)),
          cli(std::move(cli)) {}
    Rule& after(std::function<void()> change) {
        setUp = std::move(change);
        return *this;
    }
    Rule& holding(Hold hold) {
        during = std::move(hold);
        return *this;
    }
    Rule& advising(DialogChoice choice, Args args) {
        dialogAsItSays = std::move(choice);
        cliAsItSays = std::move(args);
        return *this;
    }

    std::string what;
    int edition;                   // the sample game in the folder
    std::int32_t chosen;           // the dialog's edition button
    Messages dialog;               // every box that the dialog shows, in order
    std::vector<CliExpected> cli;  // each run in a folder set up afresh
    std::function<void()> setUp;   // what is changed in the folder first, if anything
    Hold during;                   // what holds while each front end runs (a fault), if anything
    // What each front end's words tell the player to do, which then succeeds.
    std::optional<DialogChoice> dialogAsItSays;
    std::optional<Args> cliAsItSays;
};

template <typename Held, typename... Arguments>
Hold held(Arguments... arguments) {
    return [=] { return std::make_shared<Held>(arguments...); };
}

Hold failingEvery(IoCall kind, int error) {
    return held<testing_support::ScopedIoFaultHook>(
        IoFaultHook([kind, error](IoCall call) { return call == kind ? error : 0; }));
}

// The sample's edit 2 of `section` moved off its site in the custom offsets file.
std::function<void()> movingEdit2(const std::string& section) {
    return [section] {
        writeFile("customOffsets.ini",
                  replaced(readFile("customOffsets.ini"), "[" + section + "]\n",
                           "[" + section + "]\n000BB108\n00000010 edit 2 moved off its site\n"));
    };
}

// `from` replaced by `to` in the patch file and the custom offsets file.
std::function<void()> renamingSection(const std::string& from, const std::string& to) {
    return [from, to] {
        for (const char* file : {"patchData.ini", "customOffsets.ini"}) {
            writeFile(file, replaced(readFile(file), from, to));
        }
    };
}

std::vector<Rule> mismatchRules() {
    std::vector<Rule> rules;
    // Another edition's executable: the edition that fits, and how to give it.
    for (int target = US; target <= BIG5; ++target) {
        for (int chosen = US; chosen <= BIG5; ++chosen) {
            if (chosen == target) continue;
            const std::string button = kButtons[target];
            const std::string cli =
                kMismatchLines + "Kesmora.exe is the " + sample::sectionName(target) +
                " edition: run kesmora-patch again with -E " + kShortNames[target] + ".\n";
            rules.push_back(Rule(button + " chosen as " + kButtons[chosen], target, chosen,
                                 afterMismatch(withCopy("This Kesmora.exe is the " + button +
                                                        " edition: choose " + button +
                                                        " and press Patch again.")),
                                 {{{"-E", kShortNames[chosen], "-r", "800x600"}, 1, "", cli}})
                                .advising({target, ""}, {"-n", "-E", kShortNames[target]}));
        }
    }

    // A copy that a job made: the settings it was made with, whatever edition is chosen. The
    // command line says so with its own exit status, before any job.
    const struct {
        int edition;
        Args made;
        int chosen;
        std::string copy;
    } copies[] = {
        {US, {"-r", "1280x1024", "-w"}, US, "[US 1.02D] at 1280x1024, world map slowed to 40000"},
        {UK, {"-r", "640x480"}, US, "[UK 1.02E] at 640x480, world map not slowed"},
        {GR,
         {"-r", "1600x1200", "--slow-world-map=20000000"},
         GR,
         "[GR 1.02D] at 1600x1200, world map slowed to 20000000"},
        {FR,
         {"-r", "1024x768", "--slow-world-map=22000"},
         BIG5,
         "[FR 1.02D] at 1024x768, world map slowed to 22000"},
        {BIG5, {"-r", "800x600"}, FR, "[BIG5] at 800x600, world map not slowed"},
    };
    for (const auto& c : copies) {
        const std::string patchedBefore =
            "Kesmora.exe already holds the main patch of " + c.copy +
            ": it has been patched before. Patch the original, unpatched executable instead.\n";
        const std::string other = kShortNames[(c.edition + 1) % sample::kEditionCount];
        const Args made = c.made;
        rules.push_back(Rule("patched before as " + c.copy, c.edition, c.chosen,
                             afterMismatch(withCopy("Kesmora.exe is already patched: " + c.copy +
                                                    ". Patch the original Kesmora.exe instead.")),
                             {{{}, 3, "", patchedBefore},
                              {{"-E", kShortNames[c.edition]}, 3, "", patchedBefore},
                              {{"-n", "-E", other}, 3, "", kMismatchLines + patchedBefore}})
                            .after([made] {
                                ASSERT_EQ(runKesmoraPatch(made).status, 0);
                                fs::rename("Kesmora.exe.000.exe", "Kesmora.exe");
                            }));
    }

    // No section fits: the closest, or none, and how to learn more.
    std::string damaged = sample::targetBytes(UK);
    damaged[0x2125] = static_cast<char>(~damaged[0x2125]);  // in UK's second patch
    const struct {
        const char* what;
        int edition;
        std::function<void()> setUp;
        int chosen;
        std::string cliEdition;
        std::string explanation;
    } noFit[] = {
        {"one patch of UK damaged", UK, [damaged] { writeFile("Kesmora.exe", damaged); }, US, "gr",
         "Kesmora.exe matches no section of patchData.ini. The closest is [UK 1.02E], where 10 "
         "of 11 patches match." +
             kOtherBuild},
        {"a file of none of them", US, [] { writeFile("Kesmora.exe", "MZ"); }, US, "us",
         "Kesmora.exe matches no section of patchData.ini, and holds the bytes of none of its "
         "patches." +
             kOtherBuild},
        {"UK without its custom offsets", UK,
         [] {
             writeFile("customOffsets.ini",
                       replaced(readFile("customOffsets.ini"), "[UK 1.02E]", "[UK OTHER]"));
         },
         US, "us",
         "Kesmora.exe matches no section of patchData.ini in full. Every patch of [UK 1.02E] "
         "matches, but a job with it stops with \"Unable to find version information in file "
         "\"customOffsets.ini\", section [UK 1.02E]\"." +
             kOtherBuild},
        // The first such section in file order, not a later copy of it.
        {"UK without its custom offsets, and a later copy of its section", UK,
         [] {
             writeFile("customOffsets.ini",
                       replaced(readFile("customOffsets.ini"), "[UK 1.02E]", "[UK OTHER]"));
             const std::string text = readFile("patchData.ini");
             const std::size_t body = text.find("[UK 1.02E]\n") + std::strlen("[UK 1.02E]");
             const std::size_t end = text.find("\n[", body) + 1;
             writeFile("patchData.ini", text + "[UK COPY]" + text.substr(body, end - body));
         },
         US, "us",
         "Kesmora.exe matches no section of patchData.ini in full. Every patch of [UK 1.02E] "
         "matches, but a job with it stops with \"Unable to find version information in file "
         "\"customOffsets.ini\", section [UK 1.02E]\"." +
             kOtherBuild},
        {"US with an edit that cannot match", US, movingEdit2("US 1.02D"), GR, "gr",
         "Kesmora.exe matches no section of patchData.ini in full. Every patch of [US 1.02D] "
         "matches, but a job with it stops with \"Patch 2: patch did not match data from "
         "file\"." +
             kOtherBuild},
    };
    for (const auto& c : noFit) {
        rules.push_back(Rule(c.what, c.edition, c.chosen, afterMismatch(withCopy(c.explanation)),
                             {{{"-E", c.cliEdition}, 1, "", kMismatchLines + c.explanation + "\n"}})
                            .after(c.setUp));
    }

    // A section of the data files' own, which none of the editions' buttons or names selects:
    // the dialog's box beside the last button takes it, and -E takes the next word whatever it
    // is, so a name that begins with a dash is given as it is.
    const struct {
        int edition;
        std::string section;
    } ownSections[] = {{UK, "UK Gold"}, {FR, "FR Gold"}, {FR, "-FR"}};
    for (const auto& c : ownSections) {
        const std::string section = c.section;
        const std::string dialog = "This Kesmora.exe fits section [" + section + "]: type " +
                                   section +
                                   " in the box beside the last button, choose that button and "
                                   "press Patch again.";
        const std::string cli = kMismatchLines + "Kesmora.exe fits section [" + section +
                                "]: run kesmora-patch again with -E " + quoted(section) + ".\n";
        rules.push_back(
            Rule("a section of its own, " + section, c.edition, GR, afterMismatch(withCopy(dialog)),
                 {{{"-E", "us"}, 1, "", cli}})
                .after(renamingSection("[" + std::string(sample::sectionName(c.edition)) + "]",
                                       "[" + section + "]"))
                .advising({kCustomVersion, section}, {"-n", "-E", section}));
    }

    // The copy is named only once it is on disk under its name: a failed sync or naming leaves
    // no copy, and nothing may tell the player to delete one. The command line finds the
    // mismatch before any job, and makes no copy.
    const std::string saveError =
        "Error saving Kesmora.exe.000.exe: " + std::string(std::strerror(EIO));
    const std::string usExplanation =
        "This Kesmora.exe is the US 1.02D edition: choose US 1.02D and press Patch again.";
    const std::string usCli = kMismatchLines +
                              "Kesmora.exe is the US 1.02D edition: run kesmora-patch again "
                              "with -E us.\n";
    for (const IoCall failing : {IoCall::sync, IoCall::name}) {
        rules.push_back(Rule("the copy's " + testing_support::nameOf(failing) + " fails", US, UK,
                             {saveError, kMismatch1, kFailed, usExplanation},
                             {{{"-E", "uk"}, 1, "", usCli}})
                            .holding(failingEvery(failing, EIO)));
    }
    return rules;
}

std::vector<Rule> fileRules() {
    std::vector<Rule> rules;
    // A file of the job that is there but cannot be opened: after the job's own message, which
    // says only that it was not found, the file with the system's reason, and no advice on
    // where to look for it.
    for (const auto& f : testing_support::kJobFileMessages) {
        const std::string file = f.file;
        const std::string reason =
            "Error reading " + file + ": " + testing_support::UnopenableFile::reason();
        std::vector<CliExpected> cli;
        for (const Args& args : {Args{"-E", "us"}, Args{}, Args{"-n"}, Args{"--list-editions"}}) {
            cli.push_back({args, 1, "", std::string(f.jobSays) + "\n" + reason + "\n"});
        }
        rules.push_back(
            Rule(file + " is there but cannot be opened", US, US, {f.jobSays, reason}, cli)
                .holding(held<testing_support::UnopenableFile>(file)));
    }

    // A file that is not there: the dialog says no more than the job; the command line says
    // where it looked, and how to point elsewhere.
    const std::string here = fs::current_path().u8string();
    const struct {
        const char* file;
        const char* jobSays;
        const char* option;
    } missing[] = {
        {"Kesmora.exe", "Kesmora.exe not found.", "--exe"},
        {"patchData.ini", "Could not find file: patchData.ini", "--patch-file"},
        {"customOffsets.ini", "Could not find offset file data \"customOffsets.ini\"", "--offsets"},
    };
    for (const auto& m : missing) {
        const std::string file = m.file;
        const std::string cli = std::string(m.jobSays) + "\nLooked for " + file + " in " + here +
                                "\nRun kesmora-patch in the game's folder, or give the file's "
                                "path with " +
                                m.option + ".\n";
        rules.push_back(
            Rule("no " + file, US, US, {m.jobSays}, {{{"-E", "us"}, 1, "", cli}}).after([file] {
                fs::remove(file);
            }));
    }

    // A patch file whose line fails once its section is found: the dialog's job leaves the
    // unchanged copy, as after a mismatch, and says so; the command line finds the line first.
    const std::string invalidLine =
        "Invalid patch line 1 in section [US 1.02D] of file patchData.ini: the old bytes are "
        "fewer than the byte count";
    rules.push_back(Rule("a malformed patch line", US, US, {invalidLine, kCopyNote},
                         {{{"-E", "us"}, 1, "", invalidLine + "\n"}})
                        .after([] {
                            writeFile("patchData.ini",
                                      replaced(readFile("patchData.ini"), "[US 1.02D]\n",
                                               "[US 1.02D]\n20 1 7 01\n"));
                        }));

    // Their messages say all there is to say.
    const std::string noSection = "No data found in section [US 1.02D] of file patchData.ini";
    rules.push_back(Rule("no such section in the patch file", US, US, {noSection},
                         {{{"-E", "us"}, 1, "", noSection + "\n"}})
                        .after([] {
                            writeFile("patchData.ini", replaced(readFile("patchData.ini"),
                                                                "[US 1.02D]", "[US OTHER]"));
                        }));
    rules.push_back(Rule("every free name used up", US, US, {"Error creating backup file"},
                         {{{"-E", "us"}, 1, "", "Error creating backup file\n"}})
                        .after([] {
                            char name[32];
                            for (int serial = 0; serial <= 998; ++serial) {
                                std::snprintf(name, sizeof name, "Kesmora.exe.%03d.exe", serial);
                                writeFile(name, "");
                            }
                        }));
    return rules;
}

class AfterFailureRulesTest : public DialogJobFixture {
protected:
    void setUpRule(const Rule& rule) {
        startOver(rule.edition);
        if (rule.setUp) rule.setUp();
    }

    void expectDialog(const Rule& rule) {
        SCOPED_TRACE("the dialog");
        setUpRule(rule);
        const testing_support::FolderSnapshot before = folder.snapshot();
        fakeWindowSystem::State& fake = fakeWindowSystem::state();
        // Only a folder that takes no new files may offer to start again as administrator.
        fake.questionAnswer = kYes;
        select(rule.chosen);
        {
            const std::shared_ptr<void> held = rule.during ? rule.during() : nullptr;
            EXPECT_EQ(patch(), rule.dialog);
        }
        for (const fakeWindowSystem::MessageBoxCall& box : fake.messageBoxes) {
            EXPECT_EQ(box.owner, g_hDialog);
            EXPECT_EQ(box.caption, "Kesmora Patcher");
            EXPECT_EQ(box.type, kInformation) << box.text;
        }
        EXPECT_TRUE(fake.administratorStarts.empty());
        EXPECT_TRUE(fake.quitExitCodes.empty());
        // The copy that a note names is there, and unchanged; no other file is left.
        const bool noted = !rule.dialog.empty() && rule.dialog.back().size() >= kCopyNote.size() &&
                           rule.dialog.back().compare(rule.dialog.back().size() - kCopyNote.size(),
                                                      kCopyNote.size(), kCopyNote) == 0;
        EXPECT_EQ(testing_support::folderChanges(before, folder.snapshot()),
                  noted ? Messages{"added Kesmora.exe.000.exe"} : Messages{});
        if (noted) {
            EXPECT_EQ(readFile("Kesmora.exe.000.exe"), readFile("Kesmora.exe"));
        }

        if (!rule.dialogAsItSays) return;
        if (!rule.dialogAsItSays->typed.empty()) typeCustomSection(rule.dialogAsItSays->typed);
        select(rule.dialogAsItSays->version);
        const Messages shown = patch();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("Patch successfully applied!", 0), 0u) << shown[0];
    }

    void expectCommandLine(const Rule& rule) {
        for (const CliExpected& expected : rule.cli) {
            SCOPED_TRACE("kesmora-patch " + ::testing::PrintToString(expected.args));
            setUpRule(rule);
            const testing_support::FolderSnapshot before = folder.snapshot();
            CliRun run;
            {
                const std::shared_ptr<void> held = rule.during ? rule.during() : nullptr;
                run = runKesmoraPatch(expected.args);
            }
            EXPECT_EQ(run.status, expected.status);
            EXPECT_EQ(run.out, expected.out);
            EXPECT_EQ(run.err, expected.err);
            // A command that fails makes no file, unlike the dialog's job.
            EXPECT_EQ(testing_support::folderChanges(before, folder.snapshot()), Messages{});
            if (rule.cliAsItSays) {
                EXPECT_EQ(runKesmoraPatch(*rule.cliAsItSays).status, 0);
            }
        }
    }
};

TEST_F(AfterFailureRulesTest, AMainPatchThatDoesNotMatchIsExplainedInEachFrontEnd) {
    for (const Rule& rule : mismatchRules()) {
        SCOPED_TRACE(rule.what);
        expectDialog(rule);
        expectCommandLine(rule);
    }
}

TEST_F(AfterFailureRulesTest, AFileThatFailsIsNamedOnlyWhereItsMessageSaysLess) {
    for (const Rule& rule : fileRules()) {
        SCOPED_TRACE(rule.what);
        expectDialog(rule);
        expectCommandLine(rule);
    }
}

// The same follow-up in each front end's form: paragraphs in one box of the dialog's, lines on
// the command line's standard error.
TEST_F(AfterFailureRulesTest, EachFrontEndSaysItInItsOwnForm) {
    startOver(US);
    select(UK);
    EXPECT_EQ(patch(), (Messages{kMismatch1, kFailed,
                                 "This Kesmora.exe is the US 1.02D edition: choose US 1.02D and "
                                 "press Patch again.\n\nKesmora.exe.000.exe is an unchanged copy "
                                 "of Kesmora.exe: you can delete it."}));

    folder.startOver(US);
    const CliRun run = runKesmoraPatch({"-E", "uk"});
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "Patch 1: patch did not match data from file\nFailed to apply patch\nKesmora.exe is "
              "the US 1.02D edition: run kesmora-patch again with -E us.\n");
}

}  // namespace
