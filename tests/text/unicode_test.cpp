#include "text/unicode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Encoded {
    const char* what;
    std::string utf8;
    std::u16string utf16;
    bool surrogate = false;  // the three-byte form of a lone surrogate, which is no UTF-8
};

// Each boundary of the encoding's lengths, both ends of the surrogates and of Unicode.
const Encoded kWellFormed[] = {
    {"empty", "", u""},
    {"ASCII", "Kesmora.exe", u"Kesmora.exe"},
    {"accented Latin", "Spiele \xC3\x84", u"Spiele \u00C4"},
    {"Cyrillic", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", u"\u0418\u0433\u0440\u0430"},
    {"Traditional Chinese", "\xE9\x81\x8A\xE6\x88\xB2", u"\u904A\u6232"},
    {"last of one byte, first of two", "\x7F\xC2\x80", u"\u007F\u0080"},
    {"last of two bytes, first of three", "\xDF\xBF\xE0\xA0\x80", u"\u07FF\u0800"},
    {"last before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
    {"first after the surrogates", "\xEE\x80\x80", u"\uE000"},
    {"last of three bytes", "\xEF\xBF\xBF", u"\uFFFF"},
    {"first of four bytes", "\xF0\x90\x80\x80", std::u16string{0xD800, 0xDC00}},
    {"emoji", "\xF0\x9F\x98\x80", std::u16string{0xD83D, 0xDE00}},
    {"last of plane 15", "\xF3\xBF\xBF\xBF", std::u16string{0xDBBF, 0xDFFF}},
    {"last of Unicode", "\xF4\x8F\xBF\xBF", std::u16string{0xDBFF, 0xDFFF}},
    {"lone high surrogate", "a\xED\xA0\x80z", std::u16string{u'a', 0xD800, u'z'}, true},
    {"lone low surrogate", "\xED\xBF\xBF", std::u16string{0xDFFF}, true},
    {"low before high is no pair", "\xED\xB0\x80\xED\xAF\xBF", std::u16string{0xDC00, 0xDBFF},
     true},
};

TEST(UnicodeTest, WellFormedTextConvertsBothWays) {
    for (const Encoded& c : kWellFormed) {
        SCOPED_TRACE(c.what);
        std::u16string utf16 = u"left over";
        EXPECT_TRUE(utf8ToUtf16(c.utf8, utf16));
        EXPECT_EQ(utf16, c.utf16);
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
        // The standard's UTF-8, as a data file is checked for, has no surrogate.
        EXPECT_EQ(isWellFormedUtf8(c.utf8), !c.surrogate);
    }
}

TEST(UnicodeTest, TextThatIsNotUtf8IsRejected) {
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"stray continuation byte", "a\x80"},
        {"last continuation byte", "\xBF"},
        {"overlong two bytes", "\xC0\x80"},
        {"overlong two bytes, highest", "\xC1\xBF"},
        {"overlong three bytes", "\xE0\x9F\xBF"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF"},
        {"past U+10FFFF", "\xF4\x90\x80\x80"},
        {"lead byte past F4", "\xF5\x80\x80\x80"},
        {"byte FF", "\xFF"},
        {"truncated at the end", "Spiele \xC3"},
        {"truncated three bytes", "\xE9\x81"},
        {"ASCII in place of a continuation",
         "\xC3"
         "A"},
        {"code page byte, Windows-1252", "Spiele \xC4"},
        {"code page bytes, Big5", "\xB9\x43\xC0\xB8"},
        {"surrogate pair in two three-byte forms", "\xED\xA0\xBD\xED\xB8\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string utf16;
        EXPECT_FALSE(utf8ToUtf16(c.bytes, utf16));
        EXPECT_FALSE(isWellFormedUtf8(c.bytes));
    }
}

TEST(UnicodeTest, AnyUtf16SurvivesTheWayThereAndBack) {
    // Unpaired surrogates at either end and in the middle, beside a real pair.
    const std::u16string names[] = {
        {0xD800},
        {u'x', 0xDC00},
        {0xDBFF, u'x', 0xD83D, 0xDE00, 0xDFFF},
        {0xD800, 0xD800, 0xDC00},
    };
    for (const std::u16string& name : names) {
        std::u16string back;
        // The first D800 of the last name stays alone and takes three bytes; the D800 DC00 after
        // it is a pair and takes four.
        EXPECT_TRUE(utf8ToUtf16(utf16ToUtf8(name), back));
        EXPECT_EQ(back, name);
    }
}

// Each byte is the character of the same number.
class Latin1 : public CodePage {
public:
    bool isLeadByte(unsigned char) const override { return false; }
    std::u16string decode(std::string_view bytes) const override {
        std::u16string text;
        // The cast goes through unsigned char because, where char is signed, C4 would widen to
        // FFC4 instead of 00C4.
        for (char c : bytes)
            text += static_cast<char16_t>(static_cast<unsigned char>(c));
        return text;
    }
};

// A two-byte code page: bytes from 0x81 lead, and a pair reads as the character of the two bytes
// taken as one number (B3 5C is U+B35C), so that a test sees exactly which bytes made a pair.
class TwoByte : public CodePage {
public:
    bool isLeadByte(unsigned char byte) const override { return byte >= 0x81; }
    std::u16string decode(std::string_view bytes) const override {
        std::u16string text;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const unsigned char byte = static_cast<unsigned char>(bytes[i]);
            if (!isLeadByte(byte)) {
                text += static_cast<char16_t>(byte);
            } else if (i + 1 < bytes.size()) {
                // The ++i uses up the second byte, whatever it is, so that the loop never reads it
                // again as a character or a lead byte.
                text += static_cast<char16_t>(byte << 8 | static_cast<unsigned char>(bytes[++i]));
            } else {
                // A lead byte with nothing after it still leaves a visible mark.
                text += u'\uFFFD';
            }
        }
        return text;
    }
};

TEST(UnicodeTest, ScreenTextReadsPathsAsUtf8AndSectionNamesInTheCodePage) {
    const Latin1 latin1;
    const TwoByte twoByte;
    const struct {
        const char* what;
        const CodePage& codePage;
        // In the partly UTF-8 run, C4 A4 alone would read as U+0124, but the expected text takes
        // all four bytes by the code page. In the Big5-like pair, 5C belongs to B3 and must not
        // appear as a backslash.
        std::string message;
        std::u16string shown;
    } cases[] = {
        {"ASCII", latin1, "Kesmora.exe not found.", u"Kesmora.exe not found."},
        {"a UTF-8 path", latin1, "Could not find file: C:\\Spiele \xC3\x84\\\xE9\x81\x8A.ini",
         u"Could not find file: C:\\Spiele \u00C4\\\u904A.ini"},
        {"a code-page section beside a UTF-8 path", latin1,
         "No data found in section [\xC4rger] of file \xD0\x98\\p.ini",
         u"No data found in section [\u00C4rger] of file \u0418\\p.ini"},
        {"a pair whose second byte is ASCII", twoByte, "[\xB3\x5C\xA4\xA4] in \xE9\x81\x8A",
         std::u16string{u'[', 0xB35C, 0xA4A4, u']', u' ', u'i', u'n', u' ', 0x904A}},
        {"a run that is only partly UTF-8", twoByte, "[\xA4\xA4\xC4\xA4]",
         std::u16string{u'[', 0xA4A4, 0xC4A4, u']'}},
        {"a lead byte at the very end", twoByte, "x\x81", std::u16string{u'x', 0xFFFD}},
        {"UTF-8 cut short at the end", latin1, "x\xE9\x81", u"x\u00E9\u0081"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(screenText(c.message, c.codePage), c.shown);
    }
}

}  // namespace
