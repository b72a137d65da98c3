// The command line end to end in this process, over the sample game in a temporary folder.
#include "cli/run_cli.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "engine/report.h"
#include "files/io_faults.h"
#include "files/platform.h"
#include "lang/translation.h"
#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/command_line_fixture.h"
#include "support/deadline.h"
#include "support/fault_injection.h"
#include "support/folder_snapshot.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"
#include "support/unopenable_file.h"

#if !defined(_WIN32)
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// --help in English: the usage text, listing the languages built in.
std::string englishHelp() {
    std::string languages;
    for (const std::string& language : builtInLanguages())
        languages += (languages.empty() ? "" : ", ") + language;
    useLanguage("");
    return formatText(cliMsg::kUsage, languages.c_str());
}

using testing_support::CliRun;
using testing_support::folderChanges;
using testing_support::FolderSnapshot;
using testing_support::readFile;
using testing_support::runKesmoraPatch;
using testing_support::writeFile;
using Args = std::vector<std::string>;

// The values count from 0 and serve as indexes into the table of section names in
// ListsEverySectionAndDetectsEachEdition, so a new edition must take the same place in both. They
// are also what the sample helpers take to choose which game to build.
enum Edition { US, UK, GR, FR, BIG5 };

// The job's success message, as a line of the command line's output.
std::string successMessage(const std::string& name) {
    return testing_support::successMessageFor(name) + "\n";
}

// All that a run with a given edition prints on standard output. A run that detects the edition
// puts its "Detected edition" line in front, so the tests add that where they expect it.
const std::string kSucceeded = successMessage("Kesmora.exe.000.exe") + "Kesmora.exe.000.exe\n";
// Must stay above kUsChosenAsAnother, which is built from it: strings at this scope are
// initialised in the order they are written.
const std::string kMainMismatch =
    "Patch 1: patch did not match data from file\nFailed to apply patch\n";
// The US target with another edition chosen.
const std::string kUsChosenAsAnother =
    kMainMismatch + "Kesmora.exe is the US 1.02D edition: run kesmora-patch again with -E us.\n";
// The main patch alone leaves the edit sites as the job's tables write 1024x768 with the world
// map slowed to 0x01000000.
const std::string kAlreadyPatched =
    "Kesmora.exe already holds the main patch of [US 1.02D] at 1024x768, world map slowed to "
    "16777216: it has been patched before. Patch the original, unpatched executable instead.\n";

// The lines of one section's body in a data file's text, up to the next header.
std::string sectionBody(const std::string& text, const std::string& section) {
    // The 3 stands for the two brackets and the newline: the header of "US 1.02D" takes 8 + 3 = 11
    // characters, and the body starts right after them. The header must be in the text, as the
    // result of find is not checked. For the last section the second find gives npos, and substr
    // then stops at the end of the text.
    const std::size_t start = text.find("[" + section + "]\n") + section.size() + 3;
    return text.substr(start, text.find('[', start) - start);
}

// `text` with `from` replaced by `to`, once.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced. If `from` is not in the text, find gives npos and
    // replace throws std::out_of_range, so a change in the sample text stops the test instead of
    // leaving it to run on unaltered data.
    return text.replace(text.find(from), from.size(), to);
}

// Counts positions that differ within the length both strings have, and leaves out what one has
// beyond the other. The tests use it on a target and its patched copy, as a measure of the dry
// run's count that does not depend on the program's own.
std::size_t differingBytes(const std::string& a, const std::string& b) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        count += a[i] != b[i];
    return count;
}

class RunCliTest : public testing_support::CommandLineFixture {
protected:
    // Edit 2 of the US edition moved off its site, so it cannot match.
    static std::string offsetsMovingUsEdit2() {
        return replaced(sample::customOffsetsText(), "[US 1.02D]\n",
                        "[US 1.02D]\n000BB108\n00000010 moved\n");
    }
};

TEST_F(RunCliTest, ExitStatusAndMessagesOfEachOutcome) {
    struct Case {
        const char* what;
        Args args;
        std::function<void()> setUp;
        int status;
        std::string out;
        std::string err;
        std::vector<std::string> changes = {};  // what the run does to the folder
    };
    const std::function<void()> none = [] {};
    const std::vector<std::string> newFile{"added Kesmora.exe.000.exe"};
    // After a missing file's message: where it was looked for.
    const std::string here = std::filesystem::current_path().u8string();
    const auto lookedFor = [&here](const std::string& name, const char* option) {
        return "Looked for " + name + " in " + here +
               "\nRun kesmora-patch in the game's folder, or give the file's path with " + option +
               ".\n";
    };
    const Case cases[] = {
        {"detected and patched",
         {},
         none,
         0,
         "Detected edition: US 1.02D\n" + kSucceeded,
         "",
         newFile},
        {"edition given", {"-E", "us"}, none, 0, kSucceeded, "", newFile},
        {"quiet", {"-q"}, none, 0, "", "", newFile},
        {"help", {"--help"}, none, 0, englishHelp(), ""},
        {"usage error",
         {"Kesmora.exe"},
         none,
         2,
         "",
         "kesmora-patch: The following argument was not expected: Kesmora.exe\n"
         "Run 'kesmora-patch --help' to see the options.\n"},
        {"main patch does not match", {"-E", "uk"}, none, 1, "", kUsChosenAsAnother},
        {"quiet still reports failures", {"-q", "-E", "uk"}, none, 1, "", kUsChosenAsAnother},
        {"an edit does not match",
         {"-E", "us"},
         [] { writeFile("customOffsets.ini", offsetsMovingUsEdit2()); },
         1,
         "",
         "Patch 2: patch did not match data from file\n"},
        {"no custom offsets file",
         {"-E", "us"},
         [] { std::remove("customOffsets.ini"); },
         1,
         "",
         "Could not find offset file data \"customOffsets.ini\"\n" +
             lookedFor("customOffsets.ini", "--offsets")},
        {"empty custom section", {"-E", ""}, none, 1, "", "You must specify a section to use.\n"},
        {"custom section cut to 9 characters",
         {"-E", "US 1.02D and more"},
         none,
         1,
         "",
         "Unable to find version information in file \"customOffsets.ini\", section [US 1.02D ]\n"},
        {"no target",
         {"-e", "Other.exe", "-E", "us"},
         none,
         1,
         "",
         "Other.exe not found.\n" + lookedFor("Other.exe", "--exe")},
        {"no target, detecting",
         {"-e", "Other.exe"},
         none,
         1,
         "",
         "Other.exe not found.\n" + lookedFor("Other.exe", "--exe")},
        {"no patch file",
         {"-p", "none.ini", "-E", "us"},
         none,
         1,
         "",
         "Could not find file: none.ini\n" + lookedFor("none.ini", "--patch-file")},
        {"no patch file, detecting",
         {"-p", "none.ini"},
         none,
         1,
         "",
         "Could not find file: none.ini\n" + lookedFor("none.ini", "--patch-file")},
        {"no section in the patch file",
         {},
         [] { writeFile("patchData.ini", "no headers\n"); },
         1,
         "",
         "No sections found in patchData.ini\n"},
        {"malformed patch line",
         {"-E", "us"},
         [] { writeFile("patchData.ini", "[US 1.02D]\n10 1 7 01\n"); },
         1,
         "",
         "Invalid patch line 1 in section [US 1.02D] of file patchData.ini: the old bytes are "
         "fewer than the byte count\n"},
        {"already patched, detecting",
         {},
         [] { writeFile("Kesmora.exe", sample::mainPatchedBytes(US)); },
         3,
         "",
         kAlreadyPatched},
        {"already patched, edition given",
         {"-E", "US 1.02D"},
         [] { writeFile("Kesmora.exe", sample::mainPatchedBytes(US)); },
         3,
         "",
         kAlreadyPatched},
        {"the job fails after a good check",
         {"-E", "us"},
         [] { setIoFaultHook([](IoCall call) { return call == IoCall::sync ? EIO : 0; }); },
         1,
         "",
         "Error saving Kesmora.exe.000.exe: " + std::string(std::strerror(EIO)) +
             "\nFailed to apply patch\n"},
        {"every new file name taken",
         {},
         [] {
             char name[32];
             for (int serial = 0; serial <= 998; ++serial) {
                 std::snprintf(name, sizeof name, "Kesmora.exe.%03d.exe", serial);
                 writeFile(name, "");
             }
         },
         1,
         "Detected edition: US 1.02D\n",
         "Error creating backup file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.startOver(US);
        c.setUp();
        const FolderSnapshot before = folder.snapshot();

        const CliRun run = runKesmoraPatch(c.args);
        setIoFaultHook(nullptr);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
        // A job that fails makes no file, unlike the dialog's.
        EXPECT_EQ(folderChanges(before, folder.snapshot()), c.changes);
    }
}

// A first run in the wrong folder: after the job's own message, where each missing file was
// looked for (the full folder, also for paths with "." and ".."), and how to point elsewhere.
TEST_F(RunCliTest, WhereMissingFilesWereLookedForAndHowToPointElsewhere) {
    namespace fs = std::filesystem;
    const std::string here = fs::current_path().u8string();
    const std::string pointToAll =
        "Run kesmora-patch in the game's folder, or give the files' paths with --exe, "
        "--patch-file or --offsets.\n";
    const std::string lookedForAll =
        "Looked for Kesmora.exe in " + here + "\nLooked for patchData.ini in " + here +
        "\nLooked for customOffsets.ini in " + here + "\n" + pointToAll;
    const std::string offsetsMissing = "Could not find offset file data \"customOffsets.ini\"\n";
    struct Case {
        const char* what;
        Args args;
        std::string err;
    };
    const Case cases[] = {
        {"detecting", {}, "Kesmora.exe not found.\n" + lookedForAll},
        {"edition given", {"-E", "us"}, offsetsMissing + lookedForAll},
        {"dry run", {"-n"}, "Kesmora.exe not found.\n" + lookedForAll},
        {"listing", {"--list-editions"}, "Kesmora.exe not found.\n" + lookedForAll},
        {"quiet", {"-q"}, "Kesmora.exe not found.\n" + lookedForAll},
        {"elsewhere",
         {"-e", "game/../elsewhere/./Game.exe", "-p", "data/p.ini", "-c", "./c.ini"},
         "game/../elsewhere/./Game.exe not found.\nLooked for Game.exe in " +
             (fs::current_path() / "elsewhere").u8string() + "\nLooked for p.ini in " +
             (fs::current_path() / "data").u8string() + "\nLooked for c.ini in " + here + "\n" +
             pointToAll},
    };
    folder.empty();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliRun run = runKesmoraPatch(c.args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_EQ(folder.snapshot(), FolderSnapshot{});

    // Only what is missing: a folder that has the name is there, and said to be a folder.
    folder.startOver(US);
    fs::remove("patchData.ini");
    fs::create_directory("Kesmora.exe.d");
    const CliRun run = runKesmoraPatch({"-e", "Kesmora.exe.d"});
    EXPECT_EQ(run.err,
              "Kesmora.exe.d not found.\nError reading Kesmora.exe.d: is a folder\n"
              "Looked for patchData.ini in " +
                  here +
                  "\nRun kesmora-patch in the game's folder, or give the file's path "
                  "with --patch-file.\n");
}

TEST_F(RunCliTest, ListsEverySectionAndDetectsEachEdition) {
    const char* const sections[] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D", "BIG5"};
    for (Edition edition : {US, UK, GR, FR, BIG5}) {
        SCOPED_TRACE(sections[edition]);
        folder.startOver(edition);
        std::string listing;
        for (Edition other : {US, UK, GR, FR, BIG5}) {
            listing += "[" + std::string(sections[other]) + "] " +
                       (other == edition ? "matches" : "patch 1 of the main patch does not match") +
                       "\n";
        }
        const CliRun list = runKesmoraPatch({"--list-editions", "--quiet"});
        EXPECT_EQ(list.status, 0);
        EXPECT_EQ(list.out, listing);

        const CliRun dryRun = runKesmoraPatch({"-n"});
        EXPECT_EQ(dryRun.status, 0);
        EXPECT_EQ(dryRun.out.substr(0, dryRun.out.find('\n')),
                  "Detected edition: " + std::string(sections[edition]));
    }
}

TEST_F(RunCliTest, WithoutAMatchEverySectionSaysWhatFailedFirst) {
    folder.startOver(US);
    writeFile("patchData.ini", sample::patchDataText() + "[]\n[EMPTY]\n");
    writeFile("customOffsets.ini",
              replaced(offsetsMovingUsEdit2(), "[FR 1.02D]\n", "") + "[EMPTY]\n");

    const CliRun run = runChangingNothing({"-r", "1280x1024"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "No section of patchData.ini matches Kesmora.exe:\n"
              "  [US 1.02D] edit 2 does not match the bytes the main patch leaves\n"
              "  [UK 1.02E] patch 1 of the main patch does not match\n"
              "  [GR 1.02D] patch 1 of the main patch does not match\n"
              "  [FR 1.02D] Unable to find version information in file \"customOffsets.ini\", "
              "section [FR 1.02D]\n"
              "  [BIG5] patch 1 of the main patch does not match\n"
              "  [EMPTY] No data found in section [EMPTY] of file patchData.ini\n");
}

TEST_F(RunCliTest, SeveralMatchingSectionsAskForAChoice) {
    folder.startOver(US);
    const std::string usLines = sectionBody(sample::patchDataText(), "US 1.02D");
    writeFile("patchData.ini", sample::patchDataText() + "[US COPY]\n" + usLines);
    writeFile("customOffsets.ini", sample::customOffsetsText() + "[US COPY]\n");

    const CliRun several = runChangingNothing({});
    EXPECT_EQ(several.status, 1);
    EXPECT_EQ(several.err,
              "Several sections of patchData.ini match Kesmora.exe: [US 1.02D], [US COPY]. Choose "
              "one with --edition.\n");

    const CliRun chosen = runKesmoraPatch({"--edition", "US COPY"});
    EXPECT_EQ(chosen.status, 0);
    EXPECT_EQ(chosen.out, kSucceeded);

    // Alone in the patch file, a custom section is detected like an edition.
    writeFile("patchData.ini", "[US COPY]\n" + usLines);
    const CliRun alone = runKesmoraPatch({});
    EXPECT_EQ(alone.status, 0);
    EXPECT_EQ(alone.out, "Detected edition: US COPY\n" + successMessage("Kesmora.exe.001.exe") +
                             "Kesmora.exe.001.exe\n");
    EXPECT_EQ(readFile("Kesmora.exe.001.exe"), readFile("Kesmora.exe.000.exe"));
}

// Another program takes the free name while the job copies the target: the job names its file
// with the next free name, and that is the name printed.
TEST_F(RunCliTest, TheNamePrintedIsTheOneTheJobGaveItsFile) {
    folder.startOver(US);
    bool taken = false;
    const testing_support::ScopedIoFaultHook takeTheName([&taken](IoCall call) {
        if ((call == IoCall::copy || call == IoCall::write) && !taken) {
            taken = true;
            writeFile("Kesmora.exe.000.exe", "another program's file");
        }
        return 0;
    });
    const CliRun run = runKesmoraPatch({});
    EXPECT_TRUE(taken);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "Detected edition: US 1.02D\n" + successMessage("Kesmora.exe.001.exe") +
                           "Kesmora.exe.001.exe\n");
    EXPECT_EQ(readFile("Kesmora.exe.000.exe"), "another program's file");
}

TEST_F(RunCliTest, AFilePatchedBeforeIsReportedAsSuch) {
    folder.startOver(US);
    ASSERT_EQ(runKesmoraPatch({"-r", "1600x1200", "-w"}).status, 0);

    // The edits have rewritten some of the main patch's bytes; the rest tells.
    for (const Args& args :
         {Args{"-e", "Kesmora.exe.000.exe"}, Args{"-e", "Kesmora.exe.000.exe", "-E", "us", "-n"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const CliRun run = runKesmoraPatch(args);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.err,
                  "Kesmora.exe.000.exe already holds the main patch of [US 1.02D] at 1600x1200, "
                  "world map slowed to 40000: it has been patched before. Patch the original, "
                  "unpatched executable instead.\n");
    }
    const CliRun list = runKesmoraPatch({"-e", "Kesmora.exe.000.exe", "--list-editions"});
    EXPECT_EQ(list.out.substr(0, list.out.find('\n')), "[US 1.02D] already patched");

    // Only part of the main patch there: a mismatch like any other.
    std::string half = sample::mainPatchedBytes(US);
    const std::string target = sample::targetBytes(US);
    half.replace(0x2000, 2, target.substr(0x2000, 2));
    writeFile("Half.exe", half);
    const CliRun partly = runKesmoraPatch({"-e", "Half.exe", "-E", "us"});
    EXPECT_EQ(partly.status, 1);
    EXPECT_EQ(partly.err,
              "Patch 2: patch did not match data from file\nFailed to apply patch\nHalf.exe "
              "matches no section of patchData.ini. The closest is a copy patched with [US "
              "1.02D], where 2 of 3 patches match. It may be another build of the game, or "
              "modified: kesmora-patch identify Half.exe tells more.\n");
}

TEST_F(RunCliTest, ADryRunWritesNothingAndSaysWhatWouldBeWritten) {
    folder.startOver(US);
    writeFile("Kesmora.exe.000.exe", "an earlier job's file");

    const CliRun dryRun = runChangingNothing({"--dry-run", "-r", "1280x1024", "-w"});
    EXPECT_EQ(dryRun.status, 0);

    const CliRun real = runKesmoraPatch({"-r", "1280x1024", "-w"});
    ASSERT_EQ(real.status, 0);
    const std::size_t changed =
        differingBytes(readFile("Kesmora.exe"), readFile("Kesmora.exe.001.exe"));
    EXPECT_EQ(dryRun.out,
              "Detected edition: US 1.02D\nDry run, nothing written: section [US 1.02D] of "
              "patchData.ini would make Kesmora.exe.001.exe from Kesmora.exe, changing " +
                  std::to_string(changed) + " bytes.\n");

    // Dry runs that would fail say how, and write nothing either.
    const CliRun mismatch = runChangingNothing({"-n", "-E", "uk"});
    EXPECT_EQ(mismatch.status, 1);
    EXPECT_EQ(mismatch.err, kUsChosenAsAnother);
    const CliRun patched = runChangingNothing({"-n", "-e", "Kesmora.exe.001.exe"});
    EXPECT_EQ(patched.status, 3);
}

// A read of the target that fails while the dry run counts the bytes it would change makes the
// count of no use: the run says why, with the system's reason, fails, and writes nothing.
TEST_F(RunCliTest, ADryRunWhoseCountCannotReadTheTargetFailsWithTheReason) {
    folder.startOver(US);
    // The reads of a clean dry run: its check reads the target first, its count last.
    long reads = 0;
    {
        testing_support::ScopedIoFaultHook count([&reads](IoCall call) {
            reads += call == IoCall::read ? 1 : 0;
            return 0;
        });
        ASSERT_EQ(runKesmoraPatch({"-n"}).status, 0);
    }
    long seen = 0;
    testing_support::ScopedIoFaultHook failLastRead(
        [&seen, reads](IoCall call) { return call == IoCall::read && ++seen == reads ? EIO : 0; });
    const CliRun run = runChangingNothing({"-n"});
    EXPECT_EQ(run.status, 1);
    // The check passed: only the count failed.
    EXPECT_EQ(run.out, "Detected edition: US 1.02D\n");
    EXPECT_EQ(run.err, "Error reading Kesmora.exe: " + std::string(std::strerror(EIO)) + "\n");
}

// A file of the job that is there but cannot be opened (a loop of links; on Windows, a file
// that another program holds without sharing): the job's own message, then the file and the
// system's reason, and no advice on where to look for it.
TEST_F(RunCliTest, AFileThatIsThereButCannotBeOpenedIsNamedWithItsReason) {
    for (const auto& f : testing_support::kJobFileMessages) {
        for (const Args& args : {Args{"-E", "us"}, Args{}, Args{"-n"}, Args{"--list-editions"}}) {
            SCOPED_TRACE(std::string(f.file) + " " + ::testing::PrintToString(args));
            folder.startOver(US);
            CliRun run;
            {
                const testing_support::UnopenableFile held(f.file);
                run = runKesmoraPatch(args);
            }
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, std::string(f.jobSays) + "\nError reading " + f.file + ": " +
                                   testing_support::UnopenableFile::reason() + "\n");
        }
    }
}

// A name that something other than a file has (a folder; a FIFO that no program writes; on
// Windows the devices AUX and COM1, which any folder has) is refused at once, named with
// what it is, and nothing is read from it: the job's message, then the name and what it is,
// as for a file that cannot be opened, and no advice on where to look.
TEST_F(RunCliTest, WhatIsNoFileIsRefusedAtOnceAndNamed) {
    struct Case {
        const char* name;
        const char* is;
    };
    std::vector<Case> cases = {{"sub", "is a folder"}};
    if (kWindows) {
        cases.push_back({"AUX", "is not a file"});
        cases.push_back({"COM1", "is not a file"});
    } else {
        cases.push_back({"fifo", "is not a file"});
    }
    // Nothing is made beside them either.
    std::vector<std::string> made = {"Kesmora.exe", "customOffsets.ini", "patchData.ini", "sub"};
    if (!kWindows) made.insert(made.begin() + 2, "fifo");
    const std::string patchFileSays = "Could not find file: ";
    const std::string offsetsSay = "Could not find offset file data \"";
    for (const Case& c : cases) {
        for (const Args& args :
             {Args{"-p", c.name}, Args{"-p", c.name, "-n"}, Args{"-p", c.name, "-E", "us"},
              Args{"-p", c.name, "--list-editions"}, Args{"-c", c.name, "-E", "us"},
              Args{"-e", c.name}}) {
            SCOPED_TRACE(::testing::PrintToString(args));
            folder.startOver(US);
            std::filesystem::create_directory("sub");
#if !defined(_WIN32)
            ASSERT_EQ(mkfifo("fifo", 0600), 0);
#endif
            CliRun run;
            testing_support::finishWithin(std::chrono::seconds(1),
                                          "kesmora-patch " + ::testing::PrintToString(args),
                                          [&] { run = runKesmoraPatch(args); });
            const std::string option = args[0];
            const std::string jobSays = option == "-p"   ? patchFileSays + c.name
                                        : option == "-c" ? offsetsSay + c.name + "\""
                                                         : std::string(c.name) + " not found.";
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, jobSays + "\nError reading " + c.name + ": " + c.is + "\n");
            EXPECT_EQ(folder.names(), made);
        }
    }
}

// The new file's name is made from the name that the system opens: on Windows
// "Kesmora.exe." and "Kesmora.exe. ." open Kesmora.exe; elsewhere they name files of their own.
TEST_F(RunCliTest, TheNewNameIsMadeFromTheNameThatTheSystemOpens) {
    for (const std::string given : {"Kesmora.exe.", "Kesmora.exe. ."}) {
        SCOPED_TRACE(given);
        folder.startOver(US);
        if (!kWindows) std::filesystem::copy_file("Kesmora.exe", given);
        const std::string opened = kWindows ? "Kesmora.exe" : given;
        const std::string made = opened + ".000.exe";
        const CliRun dryRun = runChangingNothing({"-n", "-e", given});
        EXPECT_EQ(dryRun.status, 0);
        EXPECT_NE(dryRun.out.find(" would make " + made + " from " + opened + ","),
                  std::string::npos)
            << dryRun.out;
        const CliRun run = runKesmoraPatch({"-e", given});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "Detected edition: US 1.02D\n" + successMessage(made) + made + "\n");
        EXPECT_TRUE(testing_support::exists(made));
    }
}

// A patch file that fails to read while the sections are looked for: the reason, and no
// verdict on sections that were never read. Its first read, or its second, after a first that
// held only remarks.
TEST_F(RunCliTest, APatchFileThatFailsToReadWhileDetectingGivesTheReason) {
    const std::string remarks(70 * 1024, '\n');
    const std::string readError =
        "Error reading patchData.ini: " + std::string(std::strerror(EIO)) + "\n";
    for (const long failing : {0L, 1L}) {
        for (const Args& args : {Args{}, Args{"-n"}, Args{"--list-editions"}}) {
            SCOPED_TRACE("read " + std::to_string(failing) + " fails, " +
                         ::testing::PrintToString(args));
            folder.startOver(US);
            writeFile("patchData.ini", remarks + sample::patchDataText());
            long seen = 0;
            CliRun run;
            {
                testing_support::ScopedIoFaultHook failOne([&seen, failing](IoCall call) {
                    return call == IoCall::read && seen++ == failing ? EIO : 0;
                });
                run = runChangingNothing(args);
            }
            EXPECT_EQ(run.status, 1);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, readError);
        }
    }
}

// A name is free only when nothing has it, even what cannot be opened (on Windows, a file that
// another program holds without sharing): the dry run names the next free name, and the job
// then makes that file and names it.
TEST_F(RunCliTest, ANameThatAnythingHasIsSkippedByTheDryRunAndTheJob) {
    namespace fs = std::filesystem;
    using testing_support::UnopenableFile;
    const struct {
        const char* what;
        // Takes the names; what it returns holds them for both runs.
        std::function<std::unique_ptr<UnopenableFile>()> takeNames;
        std::string name;
    } cases[] = {
        {"a folder of that name",
         [] {
             fs::create_directory("Kesmora.exe.000.exe");
             return nullptr;
         },
         "Kesmora.exe.001.exe"},
        {"a folder at the first free serial",
         [] {
             writeFile("Kesmora.exe.000.exe", "an earlier job's file");
             fs::create_directory("Kesmora.exe.001.exe");
             return nullptr;
         },
         "Kesmora.exe.002.exe"},
        {"a file that cannot be opened",
         [] {
             writeFile("Kesmora.exe.000.exe", "another program's");
             return std::make_unique<UnopenableFile>("Kesmora.exe.000.exe");
         },
         "Kesmora.exe.001.exe"},
#if !defined(_WIN32)
        {"a link to nowhere",
         [] {
             fs::create_symlink("nowhere", "Kesmora.exe.000.exe");
             return nullptr;
         },
         "Kesmora.exe.001.exe"},
#endif
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.startOver(US);
        const std::unique_ptr<UnopenableFile> holder = c.takeNames();

        const std::vector<std::string> before = testing_support::namesIn(".");
        const CliRun dryRun = runKesmoraPatch({"--dry-run"});
        EXPECT_EQ(testing_support::namesIn("."), before);
        EXPECT_EQ(dryRun.status, 0);
        EXPECT_NE(dryRun.out.find(" would make " + c.name + " from Kesmora.exe, "),
                  std::string::npos)
            << dryRun.out;
        EXPECT_EQ(dryRun.err, "");

        const CliRun run = runKesmoraPatch({});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "Detected edition: US 1.02D\n" + successMessage(c.name) + c.name + "\n");
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(readFile(c.name).size(), readFile("Kesmora.exe").size());
    }
}

// A target whose name leaves no room for the new file's in a name of 255 characters, the
// most that the test's folder takes: the dry run and the job give the same verdict, with the
// system's reason, and make nothing. One character shorter, both make the file.
TEST_F(RunCliTest, ANewNameTooLongGetsTheSameVerdictInTheDryRunAndTheJob) {
    namespace fs = std::filesystem;
    for (const std::size_t length : {std::size_t{254}, std::size_t{247}}) {
        const std::string target = std::string(length - 4, 'k') + ".exe";
        const std::string made = target + ".000.exe";
        for (const Args& args : {Args{"-n", "-e", target}, Args{"-e", target}}) {
            SCOPED_TRACE(std::to_string(length) + (args.size() == 3 ? " dry run" : " job"));
            folder.startOver(US);
            fs::rename("Kesmora.exe", target);
            const CliRun run = runKesmoraPatch(args);
            if (made.size() > 255) {
                EXPECT_EQ(run.status, 1);
                EXPECT_EQ(run.out, "Detected edition: US 1.02D\n");
                EXPECT_EQ(run.err,
                          "Cannot create " + made + ": " + std::strerror(ENAMETOOLONG) + "\n");
            } else {
                EXPECT_EQ(run.status, 0) << run.err;
                EXPECT_EQ(run.err, "");
            }
            std::vector<std::string> names = {"customOffsets.ini", target, "patchData.ini"};
            if (made.size() <= 255 && args.size() == 2) names.insert(names.begin() + 2, made);
            EXPECT_EQ(folder.names(), names);
        }
    }
}

#if !defined(_WIN32)
// A folder that takes no new files, made so for root too: mounted read-only, or entered as a
// user without the right to write there.
TEST_F(RunCliTest, InAFolderThatTakesNoNewFilesNothingIsPromised) {
    using testing_support::ChildOutcome;
    folder.startOver(US);
    const std::string path = folder.path().string();
    const struct {
        const char* what;
        std::function<std::string()> makeFault;  // empty, or why it cannot be made here
        const char* reason;
    } cases[] = {
        {"read-only mount",
         [&path] {
             const std::string why = testing_support::privateMounts();
             return why.empty() ? testing_support::mountReadOnly(path) : why;
         },
         "Read-only file system"},
        {"no write permission",
         [&path] {
             if (chmod(path.c_str(), 0555) != 0) return std::string("chmod failed");
             // Root may write anywhere: the run goes on as a user who may not.
             if (geteuid() == 0 &&
                 (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
                 return std::string("cannot become an unprivileged user");
             }
             return std::string();
         },
         "Permission denied"},
    };
    std::string skipped;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FolderSnapshot before = folder.snapshot();
        const ChildOutcome outcome = testing_support::runInChild([&] {
            const std::string why = c.makeFault();
            if (!why.empty()) return testing_support::skipChild(why);
            // The working folder was entered before the mount, and would bypass it.
            std::filesystem::current_path(path);
            for (const Args& args : {Args{"-n"}, Args{}}) {
                const CliRun run = runKesmoraPatch(args);
                testing_support::recordMessage("%d|%s|%s", run.status, run.out.c_str(),
                                               run.err.c_str());
            }
            return 0;
        });
        chmod(path.c_str(), 0755);
        if (outcome.skipped()) {
            skipped += std::string(c.what) + ": " + outcome.messages[0] + "; ";
            continue;
        }
        const std::string expected =
            std::string("1|Detected edition: US 1.02D\n|") +
            "Cannot create Kesmora.exe.000.exe: " + c.reason + "\nThe folder " + path +
            " is not writable for this user, so the patched copy cannot be made there. Copy the "
            "game into a folder of your own, or run kesmora-patch as a user who may write "
            "there.\n";
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_EQ(outcome.messages, (std::vector<std::string>{expected, expected}));
        EXPECT_EQ(folderChanges(before, folder.snapshot()), std::vector<std::string>{});
    }
    if (!skipped.empty()) GTEST_SKIP() << "cannot make the fault here: " << skipped;
}
#endif

TEST_F(RunCliTest, ADryRunCountsTheBytesOfOverlappingPatchesInAnyOrder) {
    folder.startOver(US);
    const std::string target = readFile("Kesmora.exe");
    const auto line = [&target](std::uint32_t offset, const std::string& newBytes) {
        return testing_support::patchLine(offset, target.substr(offset, newBytes.size()), newBytes);
    };
    // The second line puts one of the first line's bytes back as it was, the third comes
    // before both, the fourth touches the first's end and changes nothing. The last two overlap
    // in the other order: the later line starts first, and puts back a byte of the earlier.
    const std::string extra =
        line(0x3010, "\x01\x02\x03\x04") + line(0x3012, target.substr(0x3012, 1) + "\x09") +
        line(0x3000, "\xAA") + line(0x3014, target.substr(0x3014, 1)) + line(0x3022, "\x05\x06") +
        line(0x3020, "\x07\x08" + target.substr(0x3022, 1));
    writeFile("patchData.ini",
              replaced(sample::patchDataText(), "[US 1.02D]\n", "[US 1.02D]\n" + extra));

    const CliRun dryRun = runKesmoraPatch({"-n", "-E", "us", "-r", "640x480"});
    ASSERT_EQ(runKesmoraPatch({"-E", "us", "-r", "640x480"}).status, 0);
    const std::size_t changed =
        differingBytes(readFile("Kesmora.exe"), readFile("Kesmora.exe.000.exe"));
    EXPECT_NE(dryRun.out.find("changing " + std::to_string(changed) + " bytes."), std::string::npos)
        << dryRun.out;
}

}  // namespace
