#include "job/target/changed_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/patch_rows.h"
#include "support/test_files.h"

namespace {

using testing_support::patchListOf;
using testing_support::PatchRow;

// A target of 256 bytes whose byte k is k. The eight edits stand at 0x80, 0x90, ... one byte
// each, and write back what is there, unless a case moves the first one.
class ChangedBytesTest : public ::testing::Test {
protected:
    ChangedBytesTest() {
        for (int k = 0; k < 256; ++k)
            bytes.push_back(static_cast<char>(k));
        testing_support::writeFile(path, bytes);
        for (int i = 0; i < kEditCount; ++i) {
            // Points into `bytes`, so the string must be filled before this loop and must not grow
            // afterwards. The last edit stands at 0x80 + 0x70 = 0xF0, still inside the 256 bytes.
            const auto* at = reinterpret_cast<const unsigned char*>(&bytes[0x80 + 0x10 * i]);
            edits.records[i] = Patch{static_cast<std::uint32_t>(0x80 + 0x10 * i), at, at, 1};
        }
    }

    testing_support::TempDir dir;
    const std::string path = dir.file("Kesmora.exe");
    std::string bytes;
    EditRecords edits;
};

TEST_F(ChangedBytesTest, CountsTheBytesTheJobWouldChange) {
    struct Case {
        const char* what;
        std::vector<PatchRow> rows;
        std::size_t changed;
    };
    // In the first case that starts earlier in its second patch, CC DD at 0x12 is followed by AA
    // BB 12 at 0x10. The result is AA BB 12 DD, and as 0x12 is back at its old value, 3 bytes
    // differ.
    const Case cases[] = {
        {"one patch", {{0x10, "\x10\x11", "\xAA\xBB"}}, 2},
        {"a patch that writes what is there", {{0x10, "\x10\x11", "\x10\x11"}}, 0},
        {"a byte put back by a later patch",
         {{0x10, "\x10\x11\x12", "\xAA\xBB\xCC"}, {0x11, "\x11", "\x11"}},
         2},
        {"a later patch that starts first puts a byte back",
         {{0x12, "\x12\x13", "\xCC\xDD"}, {0x10, "\x10\x11\x12", "\xAA\xBB\x12"}},
         3},
        {"a later patch that starts first changes a byte put back",
         {{0x12, "\x12", "\x12"}, {0x10, "\x10\x11\x12", "\xAA\xBB\xCC"}},
         3},
        {"patches that touch but do not overlap",
         {{0x10, "\x10\x11", "\xAA\xBB"}, {0x12, "\x12", "\xCC"}},
         3},
        {"a patch of no bytes", {{0x10, "", ""}, {0x10, "\x10", "\xAA"}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TargetFile target(path.c_str());
        EXPECT_EQ(countChangedBytes(target, patchListOf(c.rows), edits), c.changed);
        // A count that came from a failed read would prove nothing, least of all the expected 0.
        EXPECT_TRUE(target.status().ok());
    }
}

// The edits are written last: where one writes over the main patch, its bytes count.
TEST_F(ChangedBytesTest, TheEditsAreLaidOverTheMainPatch) {
    const unsigned char back[] = {0x10}, other[] = {0x77};
    const PatchList main = patchListOf({{0x10, "\x10\x11", "\xAA\xBB"}});
    const TargetFile target(path.c_str());
    edits.records[3] = Patch{0x10, back, back, 1};
    // The edit puts 0x10 back over AA, which leaves BB at 0x11 as the one changed byte.
    EXPECT_EQ(countChangedBytes(target, main, edits), 1u);
    edits.records[3] = Patch{0x12, back, other, 1};
    // AA, BB and the edit's 0x77 at 0x12 make three; the record's old byte, 0x10, is not what the
    // file holds there, and the count does not mind.
    EXPECT_EQ(countChangedBytes(target, main, edits), 3u);
}

TEST_F(ChangedBytesTest, ReadsTheTargetAsTheMainPatchLeavesIt) {
    const PatchList main =
        patchListOf({{0x12, "\x12\x13", "\xCC\xDD"}, {0x10, "\x10\x11\x12", "\xAA\xBB\xEE"}});
    const TargetFile target(path.c_str());
    const ByteReader read = readerAfter(target, main);
    struct Case {
        std::uint64_t offset;
        std::string expected;
    };
    // The two writes leave AA BB EE DD at 0x10. The second read starts at 0x13, beyond the later
    // patch but inside the earlier one, and must still find DD.
    const Case cases[] = {
        {0x0E, "\x0E\x0F\xAA\xBB\xEE\xDD\x14"},
        {0x13, "\xDD"},
        {0x00, std::string("\x00\x01", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        std::string found(c.expected.size(), '\0');
        ASSERT_TRUE(read(c.offset, reinterpret_cast<unsigned char*>(&found[0]), found.size()));
        EXPECT_EQ(found, c.expected);
    }
    unsigned char beyond[2];
    // The byte at 0xFF exists, but the one after it does not, and a read is not cut short.
    EXPECT_FALSE(read(0xFF, beyond, 2));
}

// In offset order, a long write that starts well before a read still reaches into it, and
// writes at the same offset keep their list order.
TEST_F(ChangedBytesTest, ReadsAListInOffsetOrderAsWell) {
    const PatchList main = patchListOf({{0x02, bytes.substr(0x02, 14), std::string(14, '\xAA')},
                                        {0x10, "\x10", "\xBB"},
                                        {0x10, "\x10\x11", "\xCC\xDD"},
                                        {0x30, "\x30", "\xEE"}});
    const TargetFile target(path.c_str());
    const ByteReader read = readerAfter(target, main);
    std::string found(5, '\0');
    ASSERT_TRUE(read(0x0E, reinterpret_cast<unsigned char*>(&found[0]), found.size()));
    // The first write covers 0x02 to 0x0F and supplies the two AA; at 0x10 the later CC wins over
    // BB.
    EXPECT_EQ(found, "\xAA\xAA\xCC\xDD\x12");
    ASSERT_TRUE(read(0x2F, reinterpret_cast<unsigned char*>(&found[0]), 3));
    EXPECT_EQ(found.substr(0, 3), "\x2F\xEE\x31");
}

}  // namespace
