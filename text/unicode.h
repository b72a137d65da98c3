#pragma once

#include <string>
#include <string_view>

// UTF-8 inside the program, UTF-16 for Windows. A lone surrogate, which a Windows name may hold,
// takes UTF-8's three-byte form (as in WTF-8), so that every name survives the round trip.

// Whether a UTF-16 unit or code point is the first or second half of a surrogate pair.
inline bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// UTF-16 from UTF-8, lone surrogates included. Returns false, with `utf16` unspecified, for
// ill-formed UTF-8 or a surrogate pair written as two three-byte forms.
bool utf8ToUtf16(std::string_view utf8, std::u16string& utf16);

// Whether `bytes` are well-formed UTF-8 as the Unicode standard has it: no surrogate, nothing
// beyond U+10FFFF, no character in more bytes than it needs.
bool isWellFormedUtf8(std::string_view bytes);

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

// A message for the screen, whose paths are UTF-8 and section names in `codePage`: each run of
// non-ASCII bytes is read as UTF-8 where it is well-formed, else in `codePage`. Code-page text
// is rarely also well-formed UTF-8.
std::u16string screenText(std::string_view message, const CodePage& codePage);
