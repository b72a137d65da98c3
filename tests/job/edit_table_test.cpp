/*
 * Checks how a player's selections become the bytes of the edit records. Each test first fills an
 * EditRecords with buildDefaultEdits for an edition, then lets applySelections change it, and
 * compares the outcome as hex text. Records 0 to 5 depend on the resolution, records 6 and 7 on
 * the world map setting, and record 7 on the edition too.
 */
#include "job/edit_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/patcher_fixture.h"

namespace {

using testing_support::hexOf;

// The length is passed explicitly because the data holds zero bytes, at which a C string would
// end.
std::string bytes(const unsigned char* data, int size) {
    return hexOf(std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size)));
}

// Indexed by record number, not sorted by offset: the last record lies before the others in the
// file.
const std::uint32_t kOffsets[kEditCount] = {0xBB108, 0xBB14C, 0xBB151, 0xBB15C,
                                            0xBB164, 0xBB16C, 0xBB1D1, 0xB025D};
const char* const kOldBytes[kEditCount] = {"18",       "90000000", "C0000000", "85010000",
                                           "20010000", "22010000", "00000001", "E96AAF"};

TEST(EditTableTest, ResolutionRowsGiveRecordsZeroToFive) {
    // The row is the resolution and the column the record. Numbers are stored low byte first, so
    // "85010000" is 0x185, or 389. Row 2 equals the first six entries of kOldBytes, so that choice
    // changes nothing.
    const char* const rows[5][6] = {
        {"00", "00000000", "00000000", "00000000", "00000000", "00000000"},
        {"0C", "3C000000", "50000000", "DD000000", "78000000", "7A000000"},
        {"18", "90000000", "C0000000", "85010000", "20010000", "22010000"},
        {"24", "10010000", "40010000", "85020000", "20020000", "22020000"},
        {"30", "68010000", "E0010000", "35030000", "D0020000", "D2020000"},
    };
    for (int resolution = 0; resolution < 5; ++resolution) {
        SCOPED_TRACE(resolution);
        EditRecords edits;
        buildDefaultEdits(edits, 0);
        applySelections(edits, Selections{resolution, 0, false, 40000});
        for (int i = 0; i < kEditCount; ++i) {
            const Patch& record = edits.records[i];
            EXPECT_EQ(record.offset, kOffsets[i]);
            EXPECT_EQ(bytes(record.oldBytes, record.size), kOldBytes[i]);
            if (i < 6) {
                EXPECT_EQ(bytes(record.newBytes, record.size), rows[resolution][i]);
            }
        }
        // With the world map setting off, record 6 writes back its old bytes and the value 40000
        // goes unused; record 7 is the one that changes.
        EXPECT_EQ(bytes(edits.records[6].newBytes, 4), "00000001");
        EXPECT_EQ(bytes(edits.records[7].newBytes, 3), "E8168D");
    }
}

TEST(EditTableTest, AResolutionOutsideTheTableKeepsTheDefaults) {
    // Both bounds of the table, and values far from it.
    for (const std::int32_t resolution : {-1, 5, 7, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(resolution);
        EditRecords edits;
        buildDefaultEdits(edits, 0);
        applySelections(edits, Selections{resolution, 0, false, 40000});
        for (int i = kFirstResolutionEdit; i <= kLastResolutionEdit; ++i) {
            // This compares the pointers, not the bytes behind them: an untouched record points
            // its new bytes at its old ones.
            EXPECT_EQ(edits.records[i].newBytes, edits.records[i].oldBytes);
        }
    }
}

TEST(EditTableTest, WorldMapBytesFollowTheSettingAndTheEdition) {
    struct Case {
        std::int32_t version;
        bool slow;
        std::int32_t value;
        const char* record6;
        const char* record7old;
        const char* record7new;
    };
    // With slow set, the value goes into record 6 low byte first and record 7 keeps its old bytes:
    // 40000 is 0x9C40, so "409C0000", and -2 gives "FEFFFFFF". Without it the roles swap. Only
    // kBig5Version has other bytes in record 7.
    const Case cases[] = {
        {0, false, 40000, "00000001", "E96AAF", "E8168D"},
        {kBig5Version, false, 40000, "00000001", "E97FDD", "E8AEA7"},
        {kCustomVersion, false, 40000, "00000001", "E96AAF", "E8168D"},
        {0, true, 40000, "409C0000", "E96AAF", "E96AAF"},
        {kBig5Version, true, 20000000, "002D3101", "E97FDD", "E97FDD"},
        {3, true, -2, "FEFFFFFF", "E96AAF", "E96AAF"},
        // Every digit from a to f, in both halves of a byte.
        {1, true, static_cast<std::int32_t>(0xABCDEF01), "01EFCDAB", "E96AAF", "E96AAF"},
        {kCustomVersion, true, 0x3A2B1C0F, "0F1C2B3A", "E96AAF", "E96AAF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EditRecords edits;
        buildDefaultEdits(edits, c.version);
        applySelections(edits, Selections{2, c.version, c.slow, c.value});
        EXPECT_EQ(bytes(edits.records[6].oldBytes, 4), "00000001");
        EXPECT_EQ(bytes(edits.records[6].newBytes, 4), c.record6);
        EXPECT_EQ(bytes(edits.records[7].oldBytes, 3), c.record7old);
        EXPECT_EQ(bytes(edits.records[7].newBytes, 3), c.record7new);
        // 1024x768: records 0 to 5 write back what they verified.
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(bytes(edits.records[i].newBytes, edits.records[i].size), kOldBytes[i]);
        }
    }
}

}  // namespace
