#include "text/terminal_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TerminalTextTest, EscapesControlCharactersAndPassesText) {
    const struct {
        const char* what;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {"a clear screen", "a\x1b[2Jb", "a\\x1B[2Jb"},
        {"a title change", "\x1b]0;t\x07", "\\x1B]0;t\\x07"},
        {"CR, NUL, DEL and the last C0", std::string("\r\0\x7f\x1f", 4), "\\x0D\\x00\\x7F\\x1F"},
        {"line feed and tab pass", "a\nb\tc", "a\nb\tc"},
        {"the first and the last C1 in UTF-8", "\xc2\x80 \xc2\x9f", "\\xC2\\x80 \\xC2\\x9F"},
        {"the first character after C1 passes", "\xc2\xa0", "\xc2\xa0"},
        {"text in other scripts passes", "Spiele \xc3\xbc \xe4\xb8\xad",
         "Spiele \xc3\xbc \xe4\xb8\xad"},
        {"a code page's bytes pass", "\x9b\x81\x40", "\x9b\x81\x40"},
        {"a lone 0xC2 at the end passes", "a\xc2", "a\xc2"},
        {"backslashes pass", "C:\\Games\\x1B", "C:\\Games\\x1B"},
        {"space and tilde pass", " ~", " ~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string pieces;
        writeTerminalText(c.bytes, [&pieces](std::string_view piece) { pieces += piece; });
        EXPECT_EQ(pieces, c.shown);
    }
}

}  // namespace
