#pragma once

#include <string>
#include <string_view>

// Paths live inside the program as UTF-8 and meet Windows as UTF-16. Windows file names may
// hold a surrogate that has no partner, which no Unicode character stands for; such a unit is
// written in UTF-8's three-byte form, as WTF-8 does, so that every name Windows gives survives
// the way there and back unchanged.

// Whether a UTF-16 unit (or a code point) is the first or the second half of a surrogate pair.
inline bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 from UTF-8 (lone surrogates in their three-byte form accepted). False, with `utf16`
// unspecified, for anything else: stray continuation bytes, truncated or overlong sequences,
// values past U+10FFFF, or a surrogate pair written as two three-byte forms.
bool utf8ToUtf16(std::string_view utf8, std::u16string& utf16);

// UTF-8 from UTF-16; a lone surrogate becomes its three-byte form.
std::string utf16ToUtf8(std::u16string_view utf16);

// A code page of the Windows kind: single bytes, or a lead byte and the byte after it.
class CodePage {
public:
    virtual ~CodePage() = default;
    // Whether `byte` starts a two-byte character.
    virtual bool isLeadByte(unsigned char byte) const = 0;
    // The characters of `bytes`, which hold whole characters of the code page.
    virtual std::u16string decode(std::string_view bytes) const = 0;
};

// A message for the screen. Its paths are UTF-8, but a section name in it holds the bytes of
// the data files, in the player's code page. Each run of bytes from 0x80 up that is well-formed
// UTF-8 is read as UTF-8, every other run in `codePage` (with the byte after a final lead byte,
// its partner); ASCII is the same in both. A code-page name that happens to be well-formed
// UTF-8 as well is read as UTF-8: in practice accented Latin and Chinese code-page text rarely
// is.
std::u16string screenText(std::string_view message, const CodePage& codePage);
