#include "engine/patch_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

struct Parsed {
    const char* why = nullptr;
    Patch patch{};
    std::vector<unsigned char> bytes;
    int next = 0;  // the character after the line
};

class PatchLineTest : public ::testing::Test {
protected:
    Parsed parse(const std::string& text, int lines = 1) {
        writeFile(dir.file("p.ini"), text);
        TextStream stream;
        EXPECT_TRUE(stream.open(dir.file("p.ini").c_str()));
        Parsed result;
        for (int i = 0; i < lines && !result.why; ++i) {
            result.why = readPatchLine(stream, result.patch, result.bytes);
        }
        result.next = stream.get();
        return result;
    }
    TempDir dir;
};

std::vector<unsigned char> bytesOf(std::initializer_list<int> values) {
    return std::vector<unsigned char>(values.begin(), values.end());
}

TEST_F(PatchLineTest, ReadsWellFormedLines) {
    struct Case {
        const char* what;
        std::string text;
        unsigned offset;
        int size;
        std::vector<unsigned char> bytes;  // old, then new
    };
    const Case cases[] = {
        {"plain", "4A3B2C 2 741A EB1A\n", 0x4A3B2C, 2, bytesOf({0x74, 0x1A, 0xEB, 0x1A})},
        {"8-character offset", "0004F00A 4 8B45FC3D B8E0010A\n", 0x4F00A, 4,
         bytesOf({0x8B, 0x45, 0xFC, 0x3D, 0xB8, 0xE0, 0x01, 0x0A})},
        {"lower case digits", "10d2 1 75 eb\n", 0x10D2, 1, bytesOf({0x75, 0xEB})},
        {"0x prefix", "0x10D2 1 75 EB\n", 0x10D2, 1, bytesOf({0x75, 0xEB})},
        {"0x and one digit, read as %x reads it", "0x5 1 75 EB\n", 0x5, 1, bytesOf({0x75, 0xEB})},
        {"several spaces before the count", "10D2    1 75 EB\n", 0x10D2, 1, bytesOf({0x75, 0xEB})},
        {"any whitespace before the count", "10D2 \t\v\f\r\n1 75 EB\n", 0x10D2, 1,
         bytesOf({0x75, 0xEB})},
        {"any one separator after the count", "10D2 1x75 EB\n", 0x10D2, 1, bytesOf({0x75, 0xEB})},
        {"one extra character after each text", "10D2 1 75z EB \n", 0x10D2, 1,
         bytesOf({0x75, 0xEB})},
        {"CR LF", "10D2 1 75 EB\r\n", 0x10D2, 1, bytesOf({0x75, 0xEB})},
        {"two empty lines before a 6-character offset", "\n\n0010D2 1 75 EB\n", 0x10D2, 1,
         bytesOf({0x75, 0xEB})},
        {"offset ends at the first non-hex character", "10D2g 1 75 EB\n", 0x10D2, 1,
         bytesOf({0x75, 0xEB})},
        {"count 0", "10D2 0  \n", 0x10D2, 0, bytesOf({})},
        {"all byte values", "0 3 000aFF 1a0d0A\n", 0, 3,
         bytesOf({0x00, 0x0A, 0xFF, 0x1A, 0x0D, 0x0A})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Parsed p = parse(c.text);
        ASSERT_EQ(p.why, nullptr) << p.why;
        EXPECT_EQ(p.patch.offset, c.offset);
        EXPECT_EQ(p.patch.size, c.size);
        EXPECT_EQ(p.bytes, c.bytes);
        EXPECT_EQ(p.next, EOF) << "the whole line, newline included, is read";
    }
}

TEST_F(PatchLineTest, ATrailingSpaceLeavesTheNextLineIntact) {
    const Parsed p = parse("10D2 1 75 EB \n20 1 01 02\n", 2);
    ASSERT_EQ(p.why, nullptr) << p.why;
    EXPECT_EQ(p.patch.offset, 0x20u);
    EXPECT_EQ(p.bytes, bytesOf({0x75, 0xEB, 0x01, 0x02}));
}

TEST_F(PatchLineTest, RejectsMalformedLinesWithAReason) {
    struct Case {
        std::string text;
        const char* reason;
    };
    const Case cases[] = {
        {"", "the line is missing"},
        {"123456789 1 75 EB\n", "the offset is longer than 8 characters"},
        {"\n12345678 1 75 EB\n", "the offset is longer than 8 characters"},
        {"zz 1 75 EB\n", "the offset is not a hexadecimal number"},
        {"10D2 x 75 EB\n", "the byte count is missing or not a number"},
        {"10D2", "the byte count is missing or not a number"},
        {"10D2 -1 75 EB\n", "the byte count is negative"},
        {"10D2 99999999999 75 EB\n", "the byte count is too large"},
        {"10D2 2147483648 75 EB\n", "the byte count is too large"},
        // 2^64 + 1: a count that grew without a bound would wrap to 1 and read this line.
        {"10D2 18446744073709551617 75 EB\n", "the byte count is too large"},
        {"10D2 2147483647 75 EB\n", "the old bytes are fewer than the byte count"},
        {"10D2 1", "the line ends after the byte count"},
        {"10D2 1 ", "the old bytes are missing"},
        {"10D2 2 75 EB\n", "the old bytes are fewer than the byte count"},
        {"10D2 1 7G EB\n", "the old bytes hold a pair that is not two hexadecimal digits"},
        {"10D2 1 \t5 EB\n", "the old bytes hold a pair that is not two hexadecimal digits"},
        {"10D2 1 +5 EB\n", "the old bytes hold a pair that is not two hexadecimal digits"},
        {"10D2 1 7500 EB\n", "the old bytes are longer than the byte count allows"},
        {"10D2 1 75 ", "the new bytes are missing"},
        {"10D2 1 75 E\n", "the new bytes are fewer than the byte count"},
        {"10D2 1 75 EX\n", "the new bytes hold a pair that is not two hexadecimal digits"},
        {"10D2 1 75 EBEB\n", "the new bytes are longer than the byte count allows"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Parsed p = parse(c.text);
        ASSERT_NE(p.why, nullptr);
        EXPECT_STREQ(p.why, c.reason);
    }
}

// The last line of a text can end at the text's end, with no newline and no NUL after it. Each
// text here has an allocation of its own size, so that a read past its end is a fault that
// AddressSanitizer reports.
TEST(PatchLineAtTheEndTest, ReadsNothingPastATextWithoutAFinalNewline) {
    struct Case {
        std::string text;
        const char* reason;  // null: read
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"10D2 1 75 EB", nullptr, bytesOf({0x75, 0xEB})},
        {"10D2 2 7574 EBEB", nullptr, bytesOf({0x75, 0x74, 0xEB, 0xEB})},
        {"10D2 1 75 EBE", nullptr, bytesOf({0x75, 0xEB})},
        {"10D2 1 75 EBEB", "the new bytes are longer than the byte count allows", {}},
        {"10D2 2 7574 EBE", "the new bytes are fewer than the byte count", {}},
        {"10D2 1 75 E", "the new bytes are fewer than the byte count", {}},
        {"10D2 1 75 EX", "the new bytes hold a pair that is not two hexadecimal digits", {}},
        {"10D2 1 75 ", "the new bytes are missing", {}},
        {"10D2 1 75", "the new bytes are missing", {}},
        {"10D2 1 7", "the old bytes are fewer than the byte count", {}},
        {"10D2 1 ", "the old bytes are missing", {}},
        {"10D2 1", "the line ends after the byte count", {}},
        {"10D2  ", "the byte count is missing or not a number", {}},
        {"12345678", "the byte count is missing or not a number", {}},
        {"123456789", "the offset is longer than 8 characters", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::unique_ptr<char[]> text(new char[c.text.size()]);
        std::memcpy(text.get(), c.text.data(), c.text.size());
        TextCursor cursor{text.get(), text.get() + c.text.size()};
        Patch patch{};
        std::vector<unsigned char> bytes;
        const char* why = readPatchLine(cursor, patch, bytes);
        if (c.reason) {
            EXPECT_STREQ(why, c.reason);
            continue;
        }
        ASSERT_EQ(why, nullptr) << why;
        EXPECT_EQ(patch.offset, 0x10D2u);
        EXPECT_EQ(bytes, c.bytes);
        EXPECT_EQ(cursor.pos, cursor.end);
    }
}

TEST(AppendPatchLineTest, WritesLinesAsTheDataFilesDoAndReadsThemBack) {
    struct Case {
        unsigned offset;
        std::vector<unsigned char> oldBytes;
        std::vector<unsigned char> newBytes;
        std::string line;
    };
    const Case cases[] = {
        {0x4A3B2C, {0x74, 0x1A}, {0xEB, 0x1A}, "004A3B2C 2 741A EB1A\n"},
        {0x0, {0x00}, {0xFF}, "00000000 1 00 FF\n"},
        {0xFFFFFFFF, {0xAB}, {0xCD}, "FFFFFFFF 1 AB CD\n"},
        {0x10D2,
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
         {0xF0, 0xE1, 0xD2, 0xC3, 0xB4, 0xA5, 0x96, 0x87, 0x78, 0x69, 0x5A, 0x4B},
         "000010D2 12 000102030405060708090A0B F0E1D2C3B4A5968778695A4B\n"},
    };
    std::string text = "[US 1.02D]\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line;
        appendPatchLine(line, Patch{c.offset, c.oldBytes.data(), c.newBytes.data(),
                                    static_cast<std::int32_t>(c.oldBytes.size())});
        EXPECT_EQ(line, c.line);

        // Appended, not replaced: the text so far stays in front of it.
        const std::string before = text;
        appendPatchLine(text, Patch{c.offset, c.oldBytes.data(), c.newBytes.data(),
                                    static_cast<std::int32_t>(c.oldBytes.size())});
        EXPECT_EQ(text, before + c.line);

        // It reads back whole, to the start of the next line.
        TextCursor cursor{line.data(), line.data() + line.size()};
        Patch patch{};
        std::vector<unsigned char> bytes;
        ASSERT_EQ(readPatchLine(cursor, patch, bytes), nullptr);
        EXPECT_EQ(cursor.pos, line.data() + line.size());
        EXPECT_EQ(patch.offset, c.offset);
        EXPECT_EQ(patch.size, static_cast<std::int32_t>(c.oldBytes.size()));
        std::vector<unsigned char> expected = c.oldBytes;
        expected.insert(expected.end(), c.newBytes.begin(), c.newBytes.end());
        EXPECT_EQ(bytes, expected);
    }
}

}  // namespace
