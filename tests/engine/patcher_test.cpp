#include "engine/patcher.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"

namespace {

using testing_support::exists;
using testing_support::hexOf;
using testing_support::readFile;
using testing_support::recordMessage;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

class PatcherTest : public testing_support::PatcherFixture {};

TEST_F(PatcherTest, PatchesACopyAndLeavesTheTargetAlone) {
    const std::string path =
        patchFile("[US 1.02D]\n" + lineAt(0x10, "\xEB\x1A") + lineAt(0x200, "\x90"));
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "US 1.02D", nullptr, 0);

    EXPECT_TRUE(patcher.succeeded());
    EXPECT_EQ(messages(), Messages{successMessage(0)});
    std::string expected = patched(0x10, "\xEB\x1A");
    expected[0x200] = '\x90';
    EXPECT_EQ(readFile(newExe(0)), expected);
    EXPECT_EQ(readFile(exe()), target);
    EXPECT_STREQ(patcher.newFile.c_str(), newExe(0).c_str());
}

TEST_F(PatcherTest, AMissingTargetIsTheOnlyMessage) {
    const std::string missing = dir.file("Other.exe");
    for (const char* path : {static_cast<const char*>(nullptr), "no such file.ini"}) {
        testing_support::recordedMessages().clear();
        const JobOutcome patcher =
            testing_support::runPatcher(missing.c_str(), path, "S", nullptr, 0);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), Messages{missing + " not found."});
    }
}

TEST_F(PatcherTest, AFolderIsNotATarget) {
    const std::string path = patchFile("[S]\n" + lineAt(0, "\x01"));
    const JobOutcome patcher =
        testing_support::runPatcher(dir.path().string().c_str(), path.c_str(), "S", nullptr, 0);
    EXPECT_FALSE(patcher.succeeded());
    EXPECT_EQ(messages(), Messages{dir.path().string() + " not found."});
}

TEST_F(PatcherTest, ReportsPatchFileAndSectionProblems) {
    const std::string missing = dir.file("none.ini");
    struct Case {
        const char* what;
        const char* fileText;  // null: no patch file path at all
        const char* section;
        std::string message;
    };
    const std::string path = dir.file("patchData.ini");
    const Case cases[] = {
        {"no path", nullptr, "S", "Error, no patch file specified"},
        {"section missing", "[T]\n0 1 00 01\n", "S", "No data found in section [S] of file " + path},
        {"section empty", "[S]\n\n[T]\n0 1 00 01\n", "S", "No data found in section [S] of file " + path},
        {"no section name", "[S]\n0 1 00 01\n", "", "No sections were selected when reading " + path},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::recordedMessages().clear();
        if (c.fileText) patchFile(c.fileText);
        const JobOutcome patcher = testing_support::runPatcher(
            exe().c_str(), c.fileText ? path.c_str() : nullptr, c.section, nullptr, 0);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), Messages{c.message});
        EXPECT_FALSE(exists(newExe(0)));
    }
    testing_support::recordedMessages().clear();
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), missing.c_str(), "S", nullptr, 0);
    EXPECT_EQ(messages(), Messages{"Could not find file: " + missing});
}

TEST_F(PatcherTest, AnEmptyHeaderNameIsSelectedByAnEmptySectionName) {
    const std::string path = patchFile("[]\n" + lineAt(0x20, "\x42"));
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "", nullptr, 0);
    EXPECT_TRUE(patcher.succeeded());
    EXPECT_EQ(readFile(newExe(0)), patched(0x20, "\x42"));
}

TEST_F(PatcherTest, ReadsTheSectionInFileOrderWhateverItsLayout) {
    // One empty line, short offsets, a trailing space, CR LF, a line cut off by the next
    // header (not a patch line) and a second section of the same name, never read.
    const std::string text = "x [S] header remark\r\n\r\n" + lineAt(0x30, "\x01\x02") +
                             "31 1 " + hexOf(target.substr(0x31, 1)) + " 7f \r\n" +
                             "40 1 00 01";
    const std::string path = patchFile(text + "[S]\n" + lineAt(0x50, "\x05"));
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
    EXPECT_EQ(messages(), Messages{successMessage(0)});
    // Both patches write 0x31, in list order: the later one's byte stays.
    std::string expected = patched(0x30, "\x01\x7F");
    EXPECT_EQ(readFile(newExe(0)), expected);
}

TEST_F(PatcherTest, AMalformedLineRejectsTheWholeFile) {
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01") + "20 1 7 01\n" +
                                       lineAt(0x30, "\x03"));
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
    EXPECT_FALSE(patcher.succeeded());
    EXPECT_EQ(messages(), Messages{"Invalid patch line 2 in section [S] of file " + path +
                                   ": the old bytes are fewer than the byte count"});
    // The copy is made before the error stops the job, and holds no patched byte.
    EXPECT_EQ(readFile(newExe(0)), target);
    EXPECT_EQ(readFile(exe()), target);
}

}  // namespace

namespace {

// The job's outcome, as one value: the step that stopped it, what failed there, and the file
// it left under a result's name.
TEST_F(PatcherTest, TheOutcomeSaysWhichStepFailedAndWhatTheJobLeft) {
    using Step = JobOutcome::Step;
    using Fault = JobOutcome::Fault;
    const unsigned char matching[] = {static_cast<unsigned char>(target[0x80])};
    const unsigned char notThere[] = {static_cast<unsigned char>(~target[0x90])};
    const unsigned char written[] = {0x55};
    const Patch goodEdit[] = {{0x80, matching, written, 1}};
    const Patch badEdits[] = {{0x80, matching, written, 1}, {0x90, notThere, written, 1}};
    const std::string good = lineAt(0x10, "\x01");
    // Old bytes that the target does not hold.
    const std::string wrong =
        "20 1 " + hexOf(std::string(1, static_cast<char>(~target[0x20]))) + " 02\n";
    struct Case {
        const char* what;
        std::string patchText;
        const Patch* edits;
        std::int32_t editCount;
        Step step;
        Fault fault;
        std::int32_t patch;
        bool leaves;  // a file under a result's name
        bool copyLeft;
    };
    const Case cases[] = {
        {"success", "[S]\n" + good, goodEdit, 1, Step::done, Fault::none, -1, true, false},
        {"the second patch differs", "[S]\n" + good + wrong, goodEdit, 1, Step::mainPatch,
         Fault::mismatch, 1, true, true},
        {"the second edit differs", "[S]\n" + good, badEdits, 2, Step::edits, Fault::mismatch, 1,
         true, false},
        {"a malformed line", "[S]\n" + good + "20 1 7 01\n", nullptr, 0, Step::patchFile,
         Fault::none, -1, true, true},
        {"no such section", "[T]\n" + good, nullptr, 0, Step::patchFile, Fault::none, -1, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(newExe(0).c_str());
        const std::string path = patchFile(c.patchText);
        const JobOutcome outcome =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", c.edits, c.editCount);
        EXPECT_EQ(outcome.step, c.step);
        EXPECT_EQ(outcome.fault, c.fault);
        EXPECT_EQ(outcome.patch, c.patch);
        EXPECT_EQ(outcome.newFile, c.leaves ? newExe(0) : "");
        EXPECT_EQ(outcome.copyLeft, c.copyLeft);
        EXPECT_EQ(exists(newExe(0)), c.leaves);
    }

    // The files themselves: one not there, and a new file that the folder refuses.
    const std::string path = patchFile("[S]\n" + good);
    const JobOutcome noTarget =
        testing_support::runPatcher(dir.file("none.exe").c_str(), path.c_str(), "S");
    EXPECT_EQ(noTarget.step, Step::target);
    EXPECT_EQ(noTarget.fault, Fault::notThere);
    EXPECT_EQ(noTarget.file, dir.file("none.exe"));
    std::remove(newExe(0).c_str());
    const testing_support::ScopedIoFaultHook refuse([](IoCall call) {
        return call == IoCall::create || call == IoCall::openUnnamed ? EACCES : 0;
    });
    const JobOutcome held = testing_support::runPatcher(exe().c_str(), path.c_str(), "S");
    EXPECT_EQ(held.step, Step::newFile);
    EXPECT_EQ(held.fault, Fault::cannotOpen);
    EXPECT_EQ(held.file, newExe(0));
    EXPECT_FALSE(held.status.ok());
    EXPECT_EQ(held.newFile, "");
}

}  // namespace
