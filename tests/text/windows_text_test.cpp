// Where text meets Windows, under Wine: the code page's part in section names and messages.
#include "text/windows_text.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "text/shell_word.h"
#include "text/text_encoding.h"

namespace {

// The code page's characters, for the two code pages that the tests run under.
TEST(WindowsTextTest, SectionNamesAndMessagesFollowTheCodePage) {
    const struct {
        UINT codePage;
        std::string utf8;
        const char* bytes;  // null: the code page has no character for some of it
    } sections[] = {
        {1252, "US 1.02D", "US 1.02D"},
        {1252, "Spiele \xC3\x84", "Spiele \xC4"},
        {1252, "\xE9\x81\x8A\xE6\x88\xB2", nullptr},
        {1252, "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", nullptr},
        {950, "BIG5", "BIG5"},
        {950, "\xE9\x81\x8A\xE6\x88\xB2", "\xB9\x43\xC0\xB8"},
        // No "best fit": an A in place of the umlaut would name another section.
        {950, "Spiele \xC3\x84", nullptr},
    };
    const struct {
        UINT codePage;
        std::string message;
        std::wstring shown;
    } messages[] = {
        {1252, "No data found in section [\xC4] of file C:\\\xE9\x81\x8A.ini",
         L"No data found in section [\u00C4] of file C:\\\u904A.ini"},
        {950, "No data found in section [\xB9\x43\xB3\x5C] of file C:\\\xC3\x84.ini",
         L"No data found in section [\u904A\u8A31] of file C:\\\u00C4.ini"},
    };
    const UINT codePage = GetACP();
    bool tried = false;
    for (const auto& c : sections) {
        if (c.codePage != codePage) continue;
        SCOPED_TRACE(c.utf8);
        tried = true;
        std::string bytes;
        EXPECT_EQ(toPlatformBytes(c.utf8, bytes), c.bytes != nullptr);
        if (c.bytes) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
    for (const auto& c : messages) {
        if (c.codePage == codePage) {
            EXPECT_EQ(screenTextOf(c.message), c.shown);
        }
    }
    if (!tried) GTEST_SKIP() << "no cases for code page " << codePage;
}

// A data file with a byte-order mark is read in the code page's bytes, as the dialog's edit box
// gives a name typed there. What the code page lacks has no bytes: never a best-fit look-alike
// (A for A with a macron), which would take a header for another's name.
TEST(WindowsTextTest, MarkedDataFilesAreReadInTheCodePageWithoutBestFit) {
    if (GetACP() != 1252) GTEST_SKIP() << "cases for code page 1252, not " << GetACP();
    const TextBytes& bytes = platformTextBytes();
    const struct {
        const char* what;
        std::u16string utf16;
        std::string ansi;
        std::vector<std::size_t> unwritable;
    } cases[] = {
        {"ASCII and Latin", u"[\u00C4rger] \u20AC?\n", "[\xC4rger] \x80?\n", {}},
        {"no best fit", u"[\u0100ba\u0418]", "[?ba?]", {1, 4}},
        {"a surrogate pair, a lone surrogate", u"\U0001F600|\xDC00|", "?|?|", {0, 2}},
        // A pair far into a long text stays one character.
        {"a long text",
         std::u16string(65535, u'a') + u"\U0001F600\u00E9",
         std::string(65535, 'a') + "?\xE9",
         {65535}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string ansi = "kept ";
        std::vector<std::size_t> unwritable;
        bytes.appendUtf16(c.utf16, ansi, unwritable);
        EXPECT_EQ(ansi, "kept " + c.ansi);
        std::vector<std::size_t> expected;
        for (const std::size_t at : c.unwritable)
            expected.push_back(at + 5);
        EXPECT_EQ(unwritable, expected);
    }
    // UTF-8 with a mark is text too: in the code page's bytes, and a sequence that is no UTF-8
    // has none.
    std::string ansi;
    std::vector<std::size_t> unwritable;
    bytes.appendUtf8("[\xC3\x84rger]\xC3(\n", ansi, unwritable);
    EXPECT_EQ(ansi, "[\xC4rger]?(\n");
    EXPECT_EQ(unwritable, std::vector<std::size_t>{7});
}

// A word of a command that the programs suggest: a section name in the code page's bytes is
// quoted as the screen shows it, in UTF-8 like the paths beside it, so that no byte of it is
// taken for a character of its own (in Big5 the second byte of two may be a '`').
TEST(WindowsTextTest, AWordOfACommandIsQuotedAsTheScreenShowsIt) {
    if (GetACP() != 1252) GTEST_SKIP() << "cases for code page 1252, not " << GetACP();
    EXPECT_EQ(shellWord("Caf\xE9 $x"), "\"Caf\xC3\xA9 `$x\"");
    EXPECT_EQ(shellWord("Caf\xE9"), "\"Caf\xC3\xA9\"");
    EXPECT_EQ(shellWord("C:\\Spiele \xC3\x84\\-x.exe", WordKind::path),
              "\"C:\\Spiele \xC3\x84\\-x.exe\"");
    EXPECT_EQ(shellWord("-x.exe", WordKind::path), ".\\-x.exe");
}

}  // namespace
