// kesmora-patch identify, on files that the job itself made from the sample game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "job/selections.h"
#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/command_line_fixture.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"

namespace {

using testing_support::CliRun;
using testing_support::readFile;
using testing_support::runKesmoraPatch;
using testing_support::writeFile;

class IdentifyTest : public testing_support::CommandLineFixture {
protected:
    // Runs the job on the sample target: the new file's name.
    static std::string patchWithJob(const Selections& selections,
                                    const std::string& customSection = std::string()) {
        const JobOutcome result = testing_support::runJobHere(selections, customSection);
        EXPECT_TRUE(result.succeeded())
            << ::testing::PrintToString(testing_support::recordedMessages());
        return result.newFile;
    }
    static CliRun identify(const std::string& file) { return runKesmoraPatch({"identify", file}); }
};

TEST_F(IdentifyTest, NamesEverySettingThatTheJobCanWrite) {
    // Delays that the slider gives (position x 2000), with every hexadecimal letter among
    // their bytes, and a negative one that the command line takes.
    const std::int32_t delays[] = {2000, 4000, 14000, 40000, 60000, -20000};
    for (int edition = 0; edition < sample::kEditionCount; ++edition) {
        folder.startOver(edition);
        const std::string section = sample::sectionName(edition);
        for (std::int32_t resolution = 0; resolution < 5; ++resolution) {
            const std::string copyOf = " is a copy patched with section [" + section + "] at " +
                                       resolutionName(resolution) + ", with the world map ";
            std::vector<std::pair<Selections, std::string>> settings{
                {Selections{resolution, edition, false, 0}, "not slowed.\n"}};
            for (const std::int32_t delay : delays) {
                settings.push_back({Selections{resolution, edition, true, delay},
                                    "slowed to " + std::to_string(delay) + ".\n"});
            }
            for (const auto& setting : settings) {
                SCOPED_TRACE(section + copyOf + setting.second);
                const std::string made = patchWithJob(setting.first);
                const CliRun run = identify(made);
                EXPECT_EQ(run.out, made + copyOf + setting.second);
                EXPECT_EQ(run.err, "");
                EXPECT_EQ(run.status, 0);
                std::remove(made.c_str());
            }
        }
    }
}

TEST_F(IdentifyTest, NamesTheUnpatchedTargetOfEachEdition) {
    for (int edition = 0; edition < sample::kEditionCount; ++edition) {
        folder.startOver(edition);
        const CliRun run = identify("Kesmora.exe");
        EXPECT_EQ(run.out, "Kesmora.exe is the unpatched target of section [" +
                               std::string(sample::sectionName(edition)) + "].\n");
        EXPECT_EQ(run.status, 0);
    }
}

// Big5 typed by hand as a custom section keeps the default record 7, so its copies differ from
// those of the Big5 edition there.
TEST_F(IdentifyTest, NamesACopyOfBig5ChosenAsACustomSection) {
    folder.startOver(4);
    const std::string patchData = readFile("patchData.ini");
    const std::size_t record7 = patchData.find("E97FDD\n");
    ASSERT_NE(record7, std::string::npos);
    writeFile("patchData.ini", std::string(patchData).replace(record7, 6, "E96AAF"));

    const std::string made = patchWithJob(Selections{1, kCustomVersion, false, 0}, "BIG5");
    const CliRun run = identify(made);
    EXPECT_EQ(run.out, made +
                           " is a copy patched with section [BIG5] at 800x600, with the world "
                           "map not slowed.\n");
    EXPECT_EQ(run.status, 0);
}

// A section that is none of the five editions' is one that a player types: its edits are the
// built-in ones, moved by its own custom offsets.
TEST_F(IdentifyTest, NamesACopyMadeWithASectionTypedByHand) {
    folder.startOver(2);
    for (const char* file : {"patchData.ini", "customOffsets.ini"}) {
        std::string text = readFile(file);
        writeFile(file, text.replace(text.find("[GR 1.02D]"), 10, "[Kesmora95]"));
    }
    const std::string made = patchWithJob(Selections{3, kCustomVersion, true, 60000}, "Kesmora95");
    EXPECT_EQ(identify(made).out, made +
                                      " is a copy patched with section [Kesmora95] at 1280x1024, "
                                      "with the world map slowed to 60000.\n");
    EXPECT_EQ(identify("Kesmora.exe").out,
              "Kesmora.exe is the unpatched target of section [Kesmora95].\n");
}

TEST_F(IdentifyTest, TellsWhichEditsHoldNoKnownSetting) {
    folder.startOver(0);
    const std::vector<std::uint32_t> sites = sample::editOffsets(0);
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint32_t, std::string>> writes;
        std::string why;
    };
    const Case cases[] = {
        {"edit 1 of no resolution",
         {{sites[0], "\x99"}},
         "edits 1 to 6 hold no resolution of the table"},
        {"edits 1 to 6 from two resolutions",
         {{sites[5], "\x7A"}},
         "edits 1 to 6 hold no resolution of the table"},
        {"edit 8 neither the call nor the jump",
         {{sites[7], "\xE8\x16\x8E"}},
         "edits 7 and 8 hold no world-map setting"},
        {"both",
         {{sites[0], "\x99"}, {sites[7], "\x11\x22\x33"}},
         "edits 1 to 6 hold no resolution of the table; edits 7 and 8 hold no world-map setting"},
    };
    const std::string copy = readFile(patchWithJob(Selections{3, 0, false, 0}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bytes = copy;
        for (const auto& write : c.writes)
            bytes.replace(write.first, write.second.size(), write.second);
        writeFile("odd.exe", bytes);
        const CliRun run = identify("odd.exe");
        EXPECT_EQ(run.out,
                  "odd.exe holds the main patch of [US 1.02D] with edits of no known "
                  "setting: " +
                      c.why + ".\n");
        EXPECT_EQ(run.status, 0);
    }
    writeFile("short.exe", copy.substr(0, sites[6] + 2));
    EXPECT_EQ(identify("short.exe").out,
              "short.exe holds the main patch of [US 1.02D] with edits "
              "of no known setting: edit 7 lies past the end of the "
              "file.\n");
}

TEST_F(IdentifyTest, AnUnknownFileNamesTheClosestSectionAndWhereItDiffers) {
    folder.startOver(1);
    std::string target = sample::targetBytes(1);
    std::string patched = readFile(patchWithJob(Selections{0, 1, true, 40000}));
    // The second code patch of UK 1.02E: its site damaged in both.
    const std::uint32_t damaged = 0x2000 + 0x100 + 0x24;
    target[damaged + 1] = static_cast<char>(~target[damaged + 1]);
    patched[damaged + 1] = static_cast<char>(~patched[damaged + 1]);
    writeFile("target.exe", target);
    writeFile("patched.exe", patched);
    writeFile("tiny.exe", "MZ");
    struct Case {
        const char* file;
        std::string out;
    };
    const Case cases[] = {
        {"target.exe",
         "target.exe is unknown. Closest: the unpatched target of section [UK 1.02E], where 10 of "
         "11 patches match; patch 2, at offset 00002124, is the first that does not.\n"},
        {"patched.exe",
         "patched.exe is unknown. Closest: the main patch of section [UK 1.02E], where 2 of 3 "
         "patches match; patch 2, at offset 00002124, is the first that does not.\n"},
        {"tiny.exe", "tiny.exe is unknown: it holds the bytes of no patch of patchData.ini.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CliRun run = identify(c.file);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.status, 1);
    }
}

TEST_F(IdentifyTest, FilesItCannotRead) {
    folder.startOver(2);
    writeFile("other.ini", "[GR 1.02D]\n");
    testing_support::expectRuns({
        {{"identify", "none.exe"}, "", "none.exe not found.\n", 1},
        {{"identify", "Kesmora.exe", "-p", "none.ini"}, "", "Could not find file: none.ini\n", 1},
        // Without its custom offsets the target is still known by its main patch.
        {{"identify", "Kesmora.exe", "--offsets", "none.ini"},
         "Kesmora.exe is the unpatched target of section [GR 1.02D].\n",
         "Could not find offset file data \"none.ini\"; the edits are looked for at their "
         "built-in offsets\n",
         0},
        {{"identify", "Kesmora.exe", "--patch-file", "other.ini"},
         "Kesmora.exe is unknown: it holds the bytes of no patch of other.ini.\n",
         "",
         1},
    });
}

}  // namespace
