// Data files as Windows tools save them: a byte-order mark, and the text decoded where it is
// read, so that every reader sees what the same text in single bytes holds.
#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/section_scanner.h"
#include "files/text_stream.h"
#include "support/marked_text.h"
#include "support/test_files.h"
#include "text/unicode.h"

namespace {

using testing_support::kMarkedEncodings;
using testing_support::Marked;
using testing_support::withMark;
using Indexes = std::vector<std::size_t>;

// UTF-16 code units as a file stores them, little-endian, after the mark.
std::string utf16LEFile(const std::u16string& units) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : units) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

TextEncoding encodingOf(Marked marked) {
    switch (marked) {
        case Marked::utf16LE:
            return TextEncoding::utf16LE;
        case Marked::utf16BE:
            return TextEncoding::utf16BE;
        case Marked::utf8:
            break;
    }
    return TextEncoding::utf8WithMark;
}

// Into UTF-8, as every platform but Windows reads them: the text exactly, in Latin, Chinese
// and a character beyond the Basic Multilingual Plane, line ends as they are.
TEST(TextEncodingTest, EachMarkGivesTheSameTextInUtf8) {
    const std::string text =
        "[\xC3\x84rger]\r\n10 1 00 01\n[\xE9\x81\x8A\xE6\x88\xB2]\n\xF0\x9F\x98\x80\r";
    for (const Marked marked : kMarkedEncodings) {
        SCOPED_TRACE(testing_support::nameOf(marked));
        std::string decoded = "left over";
        const DecodedText found = decodeDataFile(withMark(text, marked), decoded, utf8TextBytes());
        EXPECT_EQ(found.encoding, encodingOf(marked));
        EXPECT_EQ(decoded, text);
        EXPECT_FALSE(found.oddByteCount);
        EXPECT_EQ(found.unwritable, Indexes{});

        const DecodedText markOnly = decodeDataFile(withMark("", marked), decoded, utf8TextBytes());
        EXPECT_EQ(markOnly.encoding, encodingOf(marked));
        EXPECT_EQ(decoded, "");
    }
}

// Without a whole mark at its very start a file is read byte for byte, whatever it holds.
TEST(TextEncodingTest, AFileWithoutAMarkIsLeftAsItIs) {
    for (const std::string& file :
         {std::string(), std::string("\xFF"), std::string("\xFE"), std::string("\xEF\xBB"),
          std::string("\xFF\xFD[S]"), std::string(" \xFF\xFE[S]"), std::string("[\0S\0]\0", 6)}) {
        SCOPED_TRACE(testing::PrintToString(file));
        std::string decoded = "untouched";
        const DecodedText found = decodeDataFile(file, decoded, utf8TextBytes());
        EXPECT_EQ(found.encoding, TextEncoding::singleBytes);
        EXPECT_EQ(decoded, "untouched");
    }
}

// A code page of one byte a character, U+0000 to U+00FF, as Windows-1252 is for most of them:
// what a marked file becomes on Windows, tried on every platform.
class Latin1TextBytes : public TextBytes {
public:
    void appendUtf16(std::u16string_view text, std::string& bytes,
                     std::vector<std::size_t>& unwritable) const override {
        for (const char16_t unit : text) {
            if (unit > 0xFF) unwritable.push_back(bytes.size());
            bytes += unit > 0xFF ? '?' : static_cast<char>(unit);
        }
    }
    void appendUtf8(std::string_view text, std::string& bytes,
                    std::vector<std::size_t>& unwritable) const override {
        std::u16string utf16;
        ASSERT_TRUE(utf8ToUtf16(text, utf16));
        appendUtf16(utf16, bytes, unwritable);
    }
};

// Notepad's reading: a file without a mark that is UTF-8 throughout, with some byte of 0x80 or
// more, is UTF-8, and becomes what the same file with the mark becomes. ASCII alone, and
// anything that is not UTF-8 to its last byte, stays single bytes.
TEST(TextEncodingTest, AFileWithoutAMarkIsUtf8WhenAllOfItIs) {
    const struct {
        const char* what;
        std::string file;
        bool utf8;
    } cases[] = {
        {"Latin",
         "[Gr\xC3\xB6\xC3\x9F"
         "e]\r\n10 1 00 01\n",
         true},
        {"Chinese and beyond the Basic Multilingual Plane", "[\xE9\x81\x8A]\xF0\x9F\x98\x80", true},
        {"ASCII alone", "[S]\r\n10 1 00 01\n", false},
        {"Windows-1252",
         "[Gr\xF6\xDF"
         "e]\n",
         false},
        {"Big5", "[\xB9\x43\xC0\xB8]\n", false},
        {"UTF-8, then one byte that is not",
         "[Gr\xC3\xB6\xC3\x9F"
         "e]\n#\xF6\n",
         false},
        {"cut off in its last character", "[Gr\xC3\xB6\xC3", false},
        {"a surrogate's three-byte form", "[\xED\xA0\x80]", false},
        {"an overlong form", "[\xC0\xAF]", false},
    };
    const Latin1TextBytes latin1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string decoded = "untouched";
        DecodedText found = decodeDataFile(c.file, decoded, utf8TextBytes());
        EXPECT_EQ(found.encoding,
                  c.utf8 ? TextEncoding::utf8WithoutMark : TextEncoding::singleBytes);
        EXPECT_EQ(decoded, c.utf8 ? c.file : "untouched");
        if (!c.utf8) continue;

        std::string marked;
        const DecodedText withMark = decodeDataFile("\xEF\xBB\xBF" + c.file, marked, latin1);
        found = decodeDataFile(c.file, decoded, latin1);
        EXPECT_EQ(decoded, marked);
        EXPECT_EQ(found.unwritable, withMark.unwritable);
        EXPECT_NE(decoded, c.file);
    }
}

// What has no bytes reads as '?', and where it stands is kept, apart from a '?' of the text:
// a surrogate without its partner, in either order, and the half character that a UTF-16 file
// of an odd number of bytes ends in.
TEST(TextEncodingTest, WhatHasNoBytesReadsAsAQuestionMarkThatIsKnownForOne) {
    const std::u16string units = {u'[', 0xD800, u'?', u']', 0xDC00, 0xD83D, 0xDE00, u'\n'};
    std::string decoded;
    DecodedText found = decodeDataFile(utf16LEFile(units), decoded, utf8TextBytes());
    EXPECT_EQ(decoded, "[??]?\xF0\x9F\x98\x80\n");
    EXPECT_EQ(found.unwritable, (Indexes{1, 4}));
    EXPECT_FALSE(found.oddByteCount);

    found = decodeDataFile(utf16LEFile({u'[', u'S', u']', u'\n'}) + "x", decoded, utf8TextBytes());
    EXPECT_EQ(decoded, "[S]\n?");
    EXPECT_TRUE(found.oddByteCount);
    EXPECT_EQ(found.unwritable, Indexes{4});

    found = decodeDataFile("\xFE\xFF", decoded, utf8TextBytes());
    EXPECT_FALSE(found.oddByteCount);
    found = decodeDataFile(std::string("\xFE\xFF\x00", 3), decoded, utf8TextBytes());
    EXPECT_EQ(decoded, "?");
    EXPECT_TRUE(found.oddByteCount);
}

// The stream reads a marked file as the same text in single bytes: the same characters, and
// (for ASCII, where each character is one byte either way) the same positions, which count a
// CR LF as two.
TEST(TextEncodingTest, TheStreamReadsAMarkedFileAsTheSameTextInSingleBytes) {
    testing_support::TempDir dir;
    const std::string text = "notes\r\n[S]\r\n10 1 00 01\r\n\r\n[T]\n20 2 0000 0101\r";
    const auto readAll = [](const std::string& path, std::vector<std::uint64_t>& positions) {
        TextStream stream;
        EXPECT_TRUE(stream.open(path.c_str()));
        std::string read;
        for (;;) {
            positions.push_back(stream.position());
            const int c = stream.get();
            if (stream.failed()) break;
            read += static_cast<char>(c);
        }
        return read;
    };
    testing_support::writeFile(dir.file("plain.ini"), text);
    std::vector<std::uint64_t> plainPositions;
    const std::string plain = readAll(dir.file("plain.ini"), plainPositions);
    for (const Marked marked : kMarkedEncodings) {
        SCOPED_TRACE(testing_support::nameOf(marked));
        testing_support::writeFile(dir.file("marked.ini"), withMark(text, marked));
        std::vector<std::uint64_t> positions;
        EXPECT_EQ(readAll(dir.file("marked.ini"), positions), plain);
        EXPECT_EQ(positions, plainPositions);
    }
}

// A header that holds a character without bytes matches no name, not even one of the '?' it
// reads as, and no section list offers it. Only the 9 characters kept count: one dropped after
// them is no part of the name. The CR LF before a header, which the stream joins, moves where
// such a character stands along with the text.
TEST(TextEncodingTest, AHeaderWithACharacterWithoutBytesMatchesNoName) {
    testing_support::TempDir dir;
    const std::string path = dir.file("data.ini");
    const std::u16string units = u"\r\n\r\n[A\xD800]\r\n[A?]\n[ABCDEFGHI\xDC00]\n[\xD800Z]";
    testing_support::writeFile(path, utf16LEFile(units));

    TextStream stream;
    ASSERT_TRUE(stream.open(path.c_str()));
    const std::vector<SectionHeader> headers = listHeaders(stream);
    ASSERT_EQ(headers.size(), 4u);
    const bool unwritable[] = {true, false, false, true};
    const std::uint64_t positions[] = {4, 10, 15, 28};
    for (std::size_t k = 0; k < headers.size(); ++k) {
        SCOPED_TRACE(headers[k].name);
        EXPECT_EQ(headers[k].unwritable, unwritable[k]);
        EXPECT_EQ(headers[k].position, positions[k]);
    }
    EXPECT_EQ(headers[0].name, "A?");
    EXPECT_EQ(headers[3].name, "?Z");

    stream.clear();
    ASSERT_TRUE(stream.rewind());
    EXPECT_EQ(listSections(stream), (std::vector<std::string>{"A?", "ABCDEFGHI"}));

    // The second header is the first "A?" that a name can match.
    stream.clear();
    ASSERT_TRUE(stream.rewind());
    ASSERT_TRUE(findSection(stream, "A?"));
    EXPECT_EQ(stream.position(), 15u);
    stream.clear();
    ASSERT_TRUE(stream.rewind());
    EXPECT_TRUE(findSection(stream, "ABCDEFGHI"));
    stream.clear();
    ASSERT_TRUE(stream.rewind());
    EXPECT_FALSE(findSection(stream, "?Z"));
}

}  // namespace
