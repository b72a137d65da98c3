#include "engine/patch_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/patch_line.h"
#include "engine/patcher.h"
#include "engine/section_scanner.h"
#include "support/patcher_fixture.h"

namespace {

// The patch list of `section` of the patch file at `path`, with the job's messages on it.
bool load(const std::string& path, const char* section, PatchList& list) {
    TextStream file;
    if (!file.open(path.c_str())) {
        testing_support::recordMessage(msg::kPatchFileNotFound, path.c_str());
        return false;
    }
    const SectionLines lines = readPatchSection(file, section, list);
    return reportPatchSection(file, section, lines, testing_support::recordMessage);
}

using testing_support::exists;
using testing_support::recordedMessages;
using testing_support::recordMessage;
using Messages = std::vector<std::string>;

class PatchListTest : public testing_support::PatcherFixture {};

TEST_F(PatchListTest, ReadsTheSectionLikeThePatcherWithoutTouchingAnExecutable) {
    const std::string path =
        patchFile("[T]\n0 1 00 01\n[S]\n" + lineAt(0x10, "\xEB\x1A") + "20 3 AABBCC 010203\n");
    PatchList list;
    ASSERT_TRUE(load(path, "S", list));
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(list.patches.size(), 2u);
    EXPECT_EQ(list.patches[1].offset, 0x20u);
    EXPECT_EQ(list.patches[1].size, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.patches[1].oldBytes), 3),
              "\xAA\xBB\xCC");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.patches[1].newBytes), 3),
              "\x01\x02\x03");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.patches[0].newBytes), 2), "\xEB\x1A");

    // Moving the list keeps its records pointing at its bytes.
    const PatchList moved = std::move(list);
    EXPECT_EQ(moved.patches[0].oldBytes, moved.bytes.data());
    EXPECT_FALSE(exists(newExe(0)));
}

// An offset of 0x and one digit reads as %x reads it, 5, whichever way the list reads a line.
TEST_F(PatchListTest, AnOffsetOf0xAndOneDigitReadsAsPercentXReadsIt) {
    const std::string path = patchFile("[S]\n0x5 1 00 01\n0X6 2 0000 0101\n7 1 00 01\n");
    PatchList list;
    ASSERT_TRUE(load(path, "S", list));
    ASSERT_EQ(list.patches.size(), 3u);
    EXPECT_EQ(list.patches[0].offset, 0x5u);
    EXPECT_EQ(list.patches[1].offset, 0x6u);
    EXPECT_EQ(list.patches[2].offset, 0x7u);
}

TEST_F(PatchListTest, FailsWithThePatchersMessages) {
    struct Case {
        const char* what;
        const char* fileText;  // null: no patch file
        const char* section;
    };
    const Case cases[] = {
        {"no patch file", nullptr, "S"},
        {"section missing", "[T]\n0 1 00 01\n", "S"},
        {"section empty", "[S]\n\n[T]\n0 1 00 01\n", "S"},
        {"no section name", "[S]\n0 1 00 01\n", ""},
        {"malformed line", "[S]\n0 1 00 01\n20 1 7 01\n", "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("patchData.ini");
        std::remove(path.c_str());
        if (c.fileText) patchFile(c.fileText);

        recordedMessages().clear();
        PatchList list;
        EXPECT_FALSE(load(path, c.section, list));
        const Messages fromList = messages();
        EXPECT_FALSE(exists(newExe(0)));

        recordedMessages().clear();
        {
            const JobOutcome patcher =
                testing_support::runPatcher(exe().c_str(), path.c_str(), c.section, nullptr, 0);
        }
        EXPECT_EQ(fromList, messages());
        ASSERT_EQ(fromList.size(), 1u);
        std::remove(newExe(0).c_str());
    }
}

// The plain way to read a section: count its lines, then read that many from the start.
struct PlainReading {
    std::int32_t count = 0;
    std::int32_t failedLine = 0;
    std::vector<Patch> patches;  // byte pointers left out: they differ between the readings
    std::vector<unsigned char> bytes;
};

PlainReading countThenRead(TextStream& stream) {
    PlainReading result;
    const TextCursor body = stream.cursor();
    result.count = countBodyLines(body.pos, body.end);
    TextCursor in = body;
    for (std::int32_t i = 0; i < result.count; ++i) {
        Patch patch{};
        if (readPatchLine(in, patch, result.bytes)) {
            result.failedLine = i + 1;
            break;
        }
        result.patches.push_back(Patch{patch.offset, nullptr, nullptr, patch.size});
    }
    return result;
}

// Lines in the form the data files write and in every form near it, which the section must
// read exactly as counting and then reading does.
std::string randomLine(std::mt19937& random) {
    static const char* const kLines[] = {
        "0004F00A 2 741A EB1A\n",
        "10 1 00 FF\n",
        "ffffffff 1 aB Cd\n",
        "0 3 000aFF 1a0d0A\n",
        "123456789 1 00 01\n",    // a 9-digit offset
        "10 0  \n",               // no bytes
        "10 01 00 01\n",          // a leading zero in the count
        "10 1234567890 00 01\n",  // a count of 10 digits
        "10 2 0011 22\n",         // new bytes too short
        "10 1 001 22\n",          // one character more, ignored
        "10 1 00 223\n",          // the same in the new bytes
        "10 1 0g 22\n",           // not a hexadecimal digit
        "10  1 00 22\n",          // two spaces before the count
        "10 1x00 22\n",           // another separator after the count
        "0x10 1 00 22\n",         // a 0x prefix
        "10 1 00 22",             // no newline at the end
        "10 1 00 2[\n",           // a '[' in a field
        "\n",                     // an empty line
        "10 1 00 22 \n",          // a space before the newline
        "-10 1 00 22\n",          // a sign
        "10 +1 00 22\n",
        "10 1 00 2",       // the text ends in the new bytes
        "10 1 00\n22\n",   // the new bytes on the next line
        "10 1 00 22\r\n",  // CR LF
        "10 1 00 2\r\n",
    };
    const std::size_t plainOnes = 4;
    // Mostly plain lines, so that a run of them reaches whatever comes after.
    const std::size_t pick =
        random() % 3 != 0 ? random() % plainOnes : random() % (sizeof kLines / sizeof kLines[0]);
    std::string line = kLines[pick];
    if (random() % 16 == 0) line.insert(line.size() - 1, 1, '\0');
    return line;
}

TEST_F(PatchListTest, OnePassReadsEveryLayoutAsCountingAndThenReadingDoes) {
    std::mt19937 random(20261213);
    for (int round = 0; round < 3000; ++round) {
        std::string text = "[S]\n";
        const int lines = static_cast<int>(random() % 8);
        for (int i = 0; i < lines; ++i) {
            text += randomLine(random);
        }
        if (random() % 4 == 0) text += "[T]\n0 1 00 01\n";
        SCOPED_TRACE(text);
        const std::string path = patchFile(text);

        TextStream stream;
        ASSERT_TRUE(stream.open(path.c_str()));
        ASSERT_TRUE(findSection(stream, "S"));
        const PlainReading expected = countThenRead(stream);
        PatchList list;
        const SectionLines read = readSectionLines(stream, list);

        ASSERT_EQ(read.count, expected.count);
        ASSERT_EQ(read.failedLine, expected.failedLine);
        ASSERT_EQ(list.patches.size(), expected.patches.size());
        ASSERT_EQ(list.bytes, expected.bytes);
        for (std::size_t i = 0; i < list.patches.size(); ++i) {
            EXPECT_EQ(list.patches[i].offset, expected.patches[i].offset);
            EXPECT_EQ(list.patches[i].size, expected.patches[i].size);
        }
        // The records point into the bytes, old then new, one patch after another.
        const unsigned char* next = list.bytes.data();
        for (const Patch& patch : list.patches) {
            EXPECT_EQ(patch.oldBytes, next);
            EXPECT_EQ(patch.newBytes, next + patch.size);
            next += 2 * patch.size;
        }
    }
}

}  // namespace
