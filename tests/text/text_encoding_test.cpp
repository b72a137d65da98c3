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
