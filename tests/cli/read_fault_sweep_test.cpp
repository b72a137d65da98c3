// Every command that reads a file, with one file call failed at a time: each read with EIO and
// each open with EACCES, as a failing disk, a share that drops for a moment or a scanner that
// holds the file would fail it; for diff --output, each call that makes the new file too. The
// rule for every outcome: the answer of the undisturbed run, or the failure named (the file
// and the system's reason, or the job's own words for a file it could not open) with exit
// status 1, and nothing else but what the undisturbed run says too. A conclusion is never drawn
// from bytes that were not read.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "job/follow_up/after_failure.h"
#include "job/job_files.h"
#include "job/patch_job.h"
#include "job/target/detection.h"
#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/command_line_fixture.h"
#include "support/fake_window_system.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"
#include "ui/dialog_selections.h"
#include "ui/do_patch.h"
#include "ui/main_dialog.h"

namespace {

using testing_support::CallSequence;
using testing_support::GameFolder;
using testing_support::nameOf;
using testing_support::readFile;
using testing_support::ScopedIoFaultHook;
using testing_support::writeFile;
using Args = std::vector<std::string>;

constexpr int kUs = 0;
constexpr int kUk = 1;
constexpr int kGr = 2;

// What one run gave: its exit status (1 for a dialog or page job that failed) and its lines.
struct Outcome {
    int status = 0;
    std::vector<std::string> lines;
    std::string joined() const {
        std::string text;
        for (const std::string& line : lines)
            text += line + "\n";
        return text;
    }
};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> paragraphsOf(const std::string& text) {
    std::vector<std::string> paragraphs;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\n\n", from)) != std::string::npos; from = at + 2) {
        paragraphs.push_back(text.substr(from, at - from));
    }
    paragraphs.push_back(text.substr(from));
    return paragraphs;
}

// The targets that the commands meet, each made afresh in the folder.
struct Target {
    const char* what;
    std::function<void(const GameFolder&)> make;
};

const Target kTargets[] = {
    {"an unpatched US target", [](const GameFolder& folder) { folder.startOver(kUs); }},
    {"a GR copy patched before at 640x480",
     [](const GameFolder& folder) {
         // Made by a job once, and then written as it came out.
         static std::string copy;
         folder.startOver(kGr);
         if (copy.empty()) {
             ASSERT_TRUE(testing_support::runJobHere(Selections{0, kGr, false, 0}).succeeded());
             copy = readFile("Kesmora.exe.000.exe");
             ASSERT_EQ(std::remove("Kesmora.exe.000.exe"), 0);
         }
         writeFile("Kesmora.exe", copy);
     }},
    {"the UK edition", [](const GameFolder& folder) { folder.startOver(kUk); }},
    {"an unknown build",
     [](const GameFolder& folder) {
         folder.startOver(kUk);
         std::string bytes = sample::targetBytes(kUk);
         for (std::size_t at = 0x2000; at < bytes.size(); at += 0x40)
             bytes[at] ^= 0x5A;
         writeFile("Kesmora.exe", bytes);
     }},
};

// Whether a line names a failed call: the file and the system's reason.
bool namesAFailure(const std::string& line, const std::string& reason) {
    static const char* const kFiles[] = {"Kesmora.exe",       "patchData.ini",
                                         "customOffsets.ini", "Kesmora.exe.000.exe",
                                         "original.exe",      "out.ini"};
    for (const char* file : kFiles) {
        const std::string f = file;
        if (line == "Error reading " + f + ": " + reason ||
            line == "Error saving " + f + ": " + reason ||
            line == "Error writing " + f + ": " + reason ||
            line == "Cannot write " + f + ": " + reason ||
            line == "Error copying " + f + " to Kesmora.exe.000.exe: " + reason ||
            line == f + ": error: cannot be opened: " + reason ||
            line == f + ": error: cannot be read: " + reason) {
            return true;
        }
    }
    return false;
}

// The job's own words after the step that failed, which a failed call may add: its verdict,
// or what it says of a file that it could not open, which the file and the reason follow.
bool isJobVerdict(const std::string& line) {
    static const char* const kFiles[] = {"Kesmora.exe", "patchData.ini", "customOffsets.ini"};
    for (const char* file : kFiles) {
        const std::string f = file;
        if (line == f + " not found." || line == "Could not find file: " + f ||
            line == "Could not find offset file data \"" + f + "\"") {
            return true;
        }
    }
    return line == "Failed to apply patch" || line == "Error copying data to new executable";
}

// A row of the sweep: something that reads files, run to an outcome.
struct Row {
    std::string what;
    std::function<Outcome()> run;
    // Also fails each call that makes or replaces a file, not only reads and opens.
    bool writes = false;
    // Checked after every run of the row: what must hold of the files, whatever the outcome.
    std::function<void(const Outcome&)> afterwards;
};

// Runs `row` once undisturbed and then once for each of its file calls, failing that call, and
// holds each outcome to the rule. Returns how many calls were failed.
int sweep(const Row& row, const std::function<void()>& reset) {
    SCOPED_TRACE(row.what);
    reset();
    CallSequence counted;
    Outcome clean;
    {
        ScopedIoFaultHook hook([&counted](IoCall call) { return counted(call); });
        clean = row.run();
    }
    const std::set<std::string> cleanLines(clean.lines.begin(), clean.lines.end());
    int failed = 0;
    for (long i = 0; i < static_cast<long>(counted.calls().size()); ++i) {
        const IoCall call = counted.calls()[static_cast<std::size_t>(i)];
        const bool readSide = call == IoCall::read || call == IoCall::open;
        if (!readSide && !row.writes) continue;
        if (call == IoCall::remove) continue;
        const int fault = call == IoCall::open ? EACCES : testing_support::faultFor(call);
        SCOPED_TRACE("call " + std::to_string(i) + ", " + nameOf(call) + " failed with " +
                     std::strerror(fault));
        reset();
        long seen = 0;
        Outcome outcome;
        {
            ScopedIoFaultHook hook([&seen, i, fault](IoCall) { return seen++ == i ? fault : 0; });
            outcome = row.run();
        }
        ++failed;
        if (row.afterwards) row.afterwards(outcome);
        if (outcome.status == clean.status && outcome.lines == clean.lines) continue;
        EXPECT_EQ(outcome.status, 1) << outcome.joined();
        bool named = false;
        for (const std::string& line : outcome.lines) {
            if (namesAFailure(line, std::strerror(fault))) {
                named = true;
            } else {
                EXPECT_TRUE(cleanLines.count(line) > 0 || isJobVerdict(line))
                    << "a line that the undisturbed run does not say: " << line << "\nin\n"
                    << outcome.joined() << "undisturbed:\n"
                    << clean.joined();
            }
        }
        EXPECT_TRUE(named) << "the failure is not named:\n"
                           << outcome.joined() << "undisturbed:\n"
                           << clean.joined();
    }
    return failed;
}

class ReadFaultSweepTest : public testing_support::CommandLineFixture {
protected:
    static Outcome command(const Args& args) {
        const testing_support::CliRun run = testing_support::runKesmoraPatch(args);
        Outcome outcome{run.status, linesOf(run.out)};
        for (const std::string& line : linesOf(run.err))
            outcome.lines.push_back(line);
        return outcome;
    }
    // A fresh start with `target`.
    std::function<void()> startOverWith(const Target& target) const {
        return [this, &target] { target.make(folder); };
    }
};

// The command line's check of the job (given an edition, and the dry run), detection,
// --list-editions and the explanations after a check that fails; then identify.
TEST_F(ReadFaultSweepTest, ThePlayersCommandAndIdentify) {
    const Args commands[] = {{"-n", "-E", "us"},
                             {"-n", "-E", "gr"},
                             {"-n"},
                             {"--list-editions"},
                             {"identify", "Kesmora.exe"}};
    int failed = 0;
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.what);
        for (const Args& args : commands) {
            std::string what;
            for (const std::string& arg : args)
                what += arg + " ";
            failed += sweep(Row{what, [args] { return command(args); }, false, {}},
                            startOverWith(target));
        }
    }
    EXPECT_GT(failed, 100);
}

// The dialog's job and what it adds after a failure, in its message boxes; the page's detection
// and what the page adds after its job.
TEST_F(ReadFaultSweepTest, TheDialogAndThePage) {
    int failed = 0;
    for (const Target& target : kTargets) {
        SCOPED_TRACE(target.what);
        const std::function<void()> clearResults = startOverWith(target);
        Row dialog{"the dialog's job at 1024x768 with US 1.02D",
                   [] {
                       fakeWindowSystem::reset();
                       int dialogWindow = 0;
                       g_hDialog = &dialogWindow;
                       g_resolution = 2;
                       g_version = kUs;
                       g_slowWorldMap = 0;
                       g_worldMapValue = kDefaultWorldMapValue;
                       doPatch("patchData.ini");
                       g_hDialog = nullptr;
                       // A box's paragraphs one by one: a box may hold several things to say.
                       Outcome outcome;
                       const std::vector<std::string> boxes = fakeWindowSystem::messageTexts();
                       for (const std::string& box : boxes) {
                           for (const std::string& paragraph : paragraphsOf(box))
                               outcome.lines.push_back(paragraph);
                       }
                       const bool succeeded = boxes.size() == 1 &&
                                              boxes[0].rfind("Patch successfully applied!", 0) == 0;
                       outcome.status = succeeded ? 0 : 1;
                       return outcome;
                   },
                   false,
                   {}};
        failed += sweep(dialog, clearResults);
        Row page{"the page's job at 1024x768 with US 1.02D, then its detection",
                 [] {
                     Outcome outcome;
                     testing_support::recordedMessages().clear();
                     PatchJobInputs inputs;
                     inputs.selections = Selections{2, kUs, false, kDefaultWorldMapValue};
                     inputs.report = &testing_support::recordMessage;
                     JobFiles files = jobFilesFor(inputs);
                     const JobOutcome result = runJob(inputs, files);
                     outcome.lines = testing_support::recordedMessages();
                     if (!result.succeeded()) {
                         const FollowUp followUp =
                             afterFailedJob(inputs, files, result, FrontEnd::page);
                         for (const std::string& paragraph : paragraphsOf(followUp.text)) {
                             if (!paragraph.empty()) outcome.lines.push_back(paragraph);
                         }
                     }
                     // The page detects when the files are picked, on files of its own.
                     JobFiles picked = jobFilesFor(inputs);
                     const EditionDetection detection = detectEdition(inputs, picked);
                     const bool detected = detection.kind != EditionDetection::Kind::failed;
                     if (detected) {
                         outcome.lines.push_back("detected: " + sectionList(detection));
                     } else {
                         for (const std::string& line : fileFailureLines(detection.failure))
                             outcome.lines.push_back(line);
                     }
                     outcome.status = result.succeeded() && detected ? 0 : 1;
                     return outcome;
                 },
                 false,
                 {}};
        failed += sweep(page, clearResults);
    }
    EXPECT_GT(failed, 100);
}

// lint, with and without an executable, and diff, to standard output and over an existing file
// that it replaces: a failure leaves that file exactly as it was.
TEST_F(ReadFaultSweepTest, TheMaintainersTools) {
    const std::string oldOutput = "[OLD]\nkept whole\n";
    const auto game = [&] {
        kTargets[0].make(folder);
        writeFile("original.exe", sample::targetBytes(kUs));
        writeFile("out.ini", oldOutput);
    };
    // What diff writes when nothing fails.
    std::string lines;
    // The old file whole, or the new one once it is complete: its name is given only then. The
    // sync of the folder after that is the one failure that can leave the new lines in place.
    const auto outputKept = [&](const Outcome& outcome) {
        const std::string now = readFile("out.ini");
        if (outcome.status == 0) {
            EXPECT_EQ(now, lines);
        } else {
            EXPECT_TRUE(now == oldOutput || now == lines) << "out.ini is torn:\n" << now;
        }
        for (const std::string& name : folder.names()) {
            EXPECT_EQ(name.find("unfinished"), std::string::npos) << name << " is left behind";
        }
    };
    const Row rows[] = {
        {"lint", [] { return command({"lint"}); }, false, {}},
        {"lint --exe",
         [] {
             return command({"lint", "--exe", "Kesmora.exe"});
         },
         false,
         {}},
        {"diff to standard output",
         [] {
             return command({"diff", "original.exe", "Kesmora.exe.000.exe"});
         },
         false,
         {}},
        {"diff --without-edits --offsets",
         [] {
             return command({"diff", "original.exe", "Kesmora.exe.000.exe", "--without-edits", "-s",
                             "US 1.02D", "-c", "customOffsets.ini"});
         },
         false,
         {}},
        {"diff --output over an existing file",
         [] {
             return command({"diff", "original.exe", "Kesmora.exe.000.exe", "-o", "out.ini"});
         },
         true, outputKept},
    };
    std::string copy;
    const auto withCopy = [&] {
        game();
        if (copy.empty()) {
            ASSERT_TRUE(testing_support::runJobHere(Selections{3, kUs, true, 60000}).succeeded());
            copy = readFile("Kesmora.exe.000.exe");
        }
        writeFile("Kesmora.exe.000.exe", copy);
    };
    withCopy();
    ASSERT_EQ(command({"diff", "original.exe", "Kesmora.exe.000.exe", "-o", "out.ini"}).status, 0);
    lines = readFile("out.ini");
    ASSERT_NE(lines, oldOutput);
    int failed = 0;
    for (const Row& row : rows)
        failed += sweep(row, withCopy);
    EXPECT_GT(failed, 20);
}

}  // namespace
