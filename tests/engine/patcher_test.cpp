#include "engine/patcher.h"

#include <gtest/gtest.h>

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
    const JobOutcome patcher = testing_support::runPatcher(exe().c_str(), path.c_str(), "US 1.02D", nullptr, 0);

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
        const JobOutcome patcher = testing_support::runPatcher(missing.c_str(), path, "S", nullptr, 0);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), Messages{missing + " not found."});
    }
}

TEST_F(PatcherTest, AFolderIsNotATarget) {
    const std::string path = patchFile("[S]\n" + lineAt(0, "\x01"));
    const JobOutcome patcher = testing_support::runPatcher(dir.path().string().c_str(), path.c_str(), "S", nullptr, 0);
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
        const JobOutcome patcher = testing_support::runPatcher(exe().c_str(), c.fileText ? path.c_str() : nullptr, c.section, nullptr, 0);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), Messages{c.message});
        EXPECT_FALSE(exists(newExe(0)));
    }
    testing_support::recordedMessages().clear();
    const JobOutcome patcher = testing_support::runPatcher(exe().c_str(), missing.c_str(), "S", nullptr, 0);
    EXPECT_EQ(messages(), Messages{"Could not find file: " + missing});
}

TEST_F(PatcherTest, AnEmptyHeaderNameIsSelectedByAnEmptySectionName) {
    const std::string path = patchFile("[]\n" + lineAt(0x20, "\x42"));
    const JobOutcome patcher = testing_support::runPatcher(exe().c_str(), path.c_str(), "", nullptr, 0);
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
    const JobOutcome patcher = testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
    EXPECT_EQ(messages(), Messages{successMessage(0)});
    // Both patches write 0x31, in list order: the later one's byte stays.
    std::string expected = patched(0x30, "\x01\x7F");
    EXPECT_EQ(readFile(newExe(0)), expected);
}

TEST_F(PatcherTest, AMalformedLineRejectsTheWholeFile) {
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01") + "20 1 7 01\n" +
                                       lineAt(0x30, "\x03"));
    const JobOutcome patcher = testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
    EXPECT_FALSE(patcher.succeeded());
    EXPECT_EQ(messages(), Messages{"Invalid patch line 2 in section [S] of file " + path +
                                   ": the old bytes are fewer than the byte count"});
    // The copy is made before the error stops the job, and holds no patched byte.
    EXPECT_EQ(readFile(newExe(0)), target);
    EXPECT_EQ(readFile(exe()), target);
}

}  // namespace
