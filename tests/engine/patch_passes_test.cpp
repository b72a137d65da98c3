#include <gtest/gtest.h>

#include <filesystem>

#include "engine/patcher.h"
#include "support/patcher_fixture.h"

namespace {

using testing_support::hexOf;
using testing_support::readFile;
using testing_support::recordMessage;
using Messages = std::vector<std::string>;

class PatchPassesTest : public testing_support::PatcherFixture {};

TEST_F(PatchPassesTest, NothingIsWrittenUnlessEveryPatchMatches) {
    struct Case {
        const char* what;
        std::string lines;
        int failing;
    };
    // A line at 0x10 whose second old byte is wrong.
    std::string old = target.substr(0x10, 2);
    old[1] ^= 1;
    const std::string wrong = "10 2 " + hexOf(old) + " AABB\n";
    const Case cases[] = {
        {"first patch", wrong + lineAt(0x20, "\x01"), 1},
        {"last patch", lineAt(0x20, "\x01") + lineAt(0x30, "\x02") + wrong, 3},
        {"past the end of the file", lineAt(0x20, "\x01") + "FFF 2 " + hexOf(target.substr(0xFFF, 1)) + "00 0000\n", 2},
        {"offset far beyond the file", "FFFFFFFF 1 00 01\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing_support::recordedMessages().clear();
        std::filesystem::remove(newExe(0));
        const std::string path = patchFile("[S]\n" + c.lines);
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), (Messages{"Patch " + std::to_string(c.failing) +
                                            ": patch did not match data from file",
                                        "Failed to apply patch"}));
        EXPECT_EQ(readFile(newExe(0)), target);
    }
}

TEST_F(PatchPassesTest, APatchOfNoBytesMatchesAndWritesNothing) {
    // Anywhere: inside the file, at its end, or far beyond it.
    for (const char* offset : {"10", "1000", "1001", "FFFFFF", "FFFFFFFF"}) {
        SCOPED_TRACE(offset);
        testing_support::recordedMessages().clear();
        std::filesystem::remove(newExe(0));
        const std::string path =
            patchFile("[S]\n" + std::string(offset) + " 0  \n" + lineAt(0x11, "\x01"));
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
        EXPECT_EQ(messages(), Messages{successMessage(0)});
        EXPECT_EQ(readFile(newExe(0)), patched(0x11, "\x01"));
    }
}

class EditsTest : public testing_support::PatcherFixture {
protected:
    // The main patch writes 11 22 at 0x40.
    std::string path = patchFile("[S]\n" + lineAt(0x40, "\x11\x22"));
    std::string main = patched(0x40, "\x11\x22");
};

TEST_F(EditsTest, AreVerifiedAgainstTheMainPatchAndWrittenOnTopOfIt) {
    const unsigned char old1[] = {0x11, 0x22}, new1[] = {0x33, 0x44};
    const unsigned char old2[] = {static_cast<unsigned char>(target[0x80])}, new2[] = {0x55};
    const Patch edits[] = {{0x40, old1, new1, 2}, {0x80, old2, new2, 1}};
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", edits, 2);

    EXPECT_TRUE(patcher.succeeded());
    EXPECT_EQ(messages(), Messages{successMessage(0)});
    std::string expected = patched(0x40, "\x33\x44");
    expected[0x80] = 0x55;
    EXPECT_EQ(readFile(newExe(0)), expected);
}

}  // namespace
