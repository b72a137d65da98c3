// Whole patch jobs as the Patch button runs them, over the sample game in a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sample/sample_game.h"
#include "support/dialog_job_fixture.h"
#include "support/fake_window_system.h"
#include "support/patcher_fixture.h"
#include "support/test_files.h"
#include "ui/dialog_selections.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

// The order matters: the values 0 to 4 are the version numbers that the cases below select for the
// same editions.
enum Edition { US, UK, GR, FR, BIG5 };

const std::string kSuccess = testing_support::successMessageFor("Kesmora.exe.000.exe");
// Only the start of the message; a test appends the section name and the closing bracket.
const std::string kOffsetsMissingSection =
    "Unable to find version information in file \"customOffsets.ini\", section [";

// Adds to the dialog job fixture a way to work out the expected output file: the main-patched
// bytes of an edition with single edits laid over them.
class PatchJobTest : public DialogJobFixture {
protected:
    // `bytes` with the edits written at an edition's edit offsets: record index, hex bytes.
    static std::string withEdits(std::string bytes, Edition edition,
                                 const std::vector<std::pair<int, std::string>>& edits) {
        // Each edition keeps its edit sites at its own offsets, so the same record index lands in
        // a different place for each edition. The index counts from 0.
        const std::vector<std::uint32_t> offsets = sample::editOffsets(edition);
        for (const auto& edit : edits) {
            // Two hex digits make one byte: {2, "40010000"} writes 40 01 00 00 at offsets[2] and
            // the three bytes after it. The edit must fit inside `bytes`, which is a copy, so the
            // caller's data stays as it was.
            for (std::size_t k = 0; k < edit.second.size() / 2; ++k) {
                bytes[offsets[edit.first] + k] =
                    static_cast<char>(std::stoi(edit.second.substr(2 * k, 2), nullptr, 16));
            }
        }
        return bytes;
    }
};

TEST_F(PatchJobTest, ASuccessfulJobShowsOneMessageAndWritesMainPatchAndEdits) {
    struct Case {
        const char* what;
        Edition edition;
        std::int32_t version;
        std::int32_t resolution;
        bool slow;
        std::int32_t value;
        std::vector<std::pair<int, std::string>> edits;
    };
    // Numbers are stored low byte first. For 1280x1024, record 1 is 0x110 = 272 = (1024 - 480) / 2
    // and record 2 is 0x140 = 320 = (1280 - 640) / 2. The slider's top, 20000000, is 0x01312D00
    // and so 002D3101. At 1024x768 records 0 to 5 are left out, and each case expects either
    // record 6 (slow world map) or record 7 (normal), not both.
    const Case cases[] = {
        {"US, 1280x1024", US, 0, 3, false, 0,
         {{0, "24"}, {1, "10010000"}, {2, "40010000"}, {3, "85020000"}, {4, "20020000"},
          {5, "22020000"}, {7, "E8168D"}}},
        {"UK, 1024x768, slow world map", UK, 1, 2, true, 40000, {{6, "409C0000"}}},
        {"GR with moved offsets, 1600x1200", GR, 2, 4, false, 0,
         {{0, "30"}, {1, "68010000"}, {2, "E0010000"}, {3, "35030000"}, {4, "D0020000"},
          {5, "D2020000"}, {7, "E8168D"}}},
        {"FR, 800x600, slow world map at the slider's top", FR, 3, 1, true, 20000000,
         {{0, "0C"}, {1, "3C000000"}, {2, "50000000"}, {3, "DD000000"}, {4, "78000000"},
          {5, "7A000000"}, {6, "002D3101"}}},
        {"Big5, 640x480", BIG5, 4, 0, false, 0,
         {{0, "00"}, {1, "00000000"}, {2, "00000000"}, {3, "00000000"}, {4, "00000000"},
          {5, "00000000"}, {7, "E8AEA7"}}},
        {"US typed as a custom section", US, kCustomVersion, 2, false, 0, {{7, "E8168D"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Has to run for each case, since every case expects its result under the same name,
        // Kesmora.exe.000.exe.
        startOver(c.edition);
        // The last case selects kCustomVersion, so there this text is what names the section.
        typeCustomSection(sample::sectionName(c.edition));
        select(c.version, c.resolution, c.slow, c.value);

        EXPECT_EQ(patch(), Messages{kSuccess});
        // The check above does not stop the test, so at() is used: with no message box it throws
        // instead of reading past the end.
        const fakeWindowSystem::MessageBoxCall& box = fakeWindowSystem::state().messageBoxes.at(0);
        EXPECT_EQ(box.owner, g_hDialog);
        EXPECT_EQ(box.caption, "Kesmora Patcher");
        EXPECT_EQ(box.type, 0x40u);
        EXPECT_EQ(readFile("Kesmora.exe.000.exe"),
                  withEdits(sample::mainPatchedBytes(c.edition), c.edition, c.edits));
        EXPECT_EQ(readFile("Kesmora.exe"), sample::targetBytes(c.edition));
    }
}

TEST_F(PatchJobTest, AMainPatchMismatchLeavesAnUnpatchedCopyAndNoEdits) {
    // A UK game with version 0, the US edition, selected: the main patch finds other bytes than it
    // expects.
    startOver(UK);
    select(0, 3);
    // The job's own messages, unchanged; what follows them is after_failure_dialog_test's.
    const Messages shown = patch();
    // Must be fatal, since begin() + 2 below needs at least two messages.
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(Messages(shown.begin(), shown.begin() + 2),
              (Messages{"Patch 1: patch did not match data from file", "Failed to apply patch"}));
    EXPECT_EQ(readFile("Kesmora.exe.000.exe"), sample::targetBytes(UK));
}

// Record 2 or record 1 (index 0) moved off its site: the mismatch is reported after the
// success message, and no edit is written, also none of those that match.
TEST_F(PatchJobTest, AnEditMismatchFollowsTheSuccessMessageAndWritesNoEdit) {
    // Messages count records from 1, while withEdits counts from 0. The first case keeps an offset
    // line for record 1 ahead of the moved one, so the mismatch is reported for record 2. Text
    // after the number on a line does not stop the offset from being read.
    const struct {
        const char* offsets;
        const char* reported;
    } cases[] = {
        {"[US 1.02D]\n000BB108\n00000010 record 2 moved off its site\n",
         "Patch 2: patch did not match data from file"},
        {"[US 1.02D]\n00000010 record 1 moved off its site\n",
         "Patch 1: patch did not match data from file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        startOver(US);
        writeFile("customOffsets.ini", c.offsets);
        select(0, 3);
        EXPECT_EQ(patch(), (Messages{kSuccess, c.reported}));
        EXPECT_EQ(readFile("Kesmora.exe.000.exe"), sample::mainPatchedBytes(US));
    }
}

TEST_F(PatchJobTest, TheBig5BytesFollowTheEditionNotTheSectionName) {
    // Typed by hand, "BIG5" gets the other editions' record 7, which the Big5 target lacks.
    startOver(BIG5);
    typeCustomSection("BIG5");
    // At 1024x768 without the slow world map, record 7 is the only edit, so its mismatch is the
    // only one to report; the message calls it patch 8.
    select(kCustomVersion, 2);
    EXPECT_EQ(patch(), (Messages{kSuccess, "Patch 8: patch did not match data from file"}));
    EXPECT_EQ(readFile("Kesmora.exe.000.exe"), sample::mainPatchedBytes(BIG5));
}

TEST_F(PatchJobTest, ACustomSectionIsCutToNineCharacters) {
    startOver(US);
    // The ninth character is the space after "1.02D". It is kept, so the name looked up is "US
    // 1.02D " and the existing section does not match.
    typeCustomSection("US 1.02D and more");
    select(kCustomVersion, 2);
    EXPECT_EQ(patch(), Messages{kOffsetsMissingSection + "US 1.02D ]"});
    EXPECT_FALSE(exists("Kesmora.exe.000.exe"));
}

// The three jobs run one after another in the same folder, so the single check at the end covers
// them all.
TEST_F(PatchJobTest, JobsThatStopBeforeTheMainPatchMakeNoFile) {
    startOver(US);
    select(kCustomVersion, 2);
    typeCustomSection("");
    EXPECT_EQ(patch(), Messages{"You must specify a section to use."});

    std::filesystem::remove("customOffsets.ini");
    // Back to a listed edition, because the empty custom section from the first job is still in
    // the edit.
    select(0, 2);
    EXPECT_EQ(patch(), Messages{"Could not find offset file data \"customOffsets.ini\""});

    // Puts the removed file back, now with one offset more than there are records to edit.
    writeFile("customOffsets.ini", "[US 1.02D]\n1\n2\n3\n4\n5\n6\n7\n8\n9\n");
    EXPECT_EQ(patch(), Messages{"9 offsets found, but only 8 patches found to edit"});
    EXPECT_FALSE(exists("Kesmora.exe.000.exe"));
}

}  // namespace
