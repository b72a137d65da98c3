#pragma once

#include <string>
#include <string_view>

// UTF-8 inside the program, UTF-16 for Windows. A lone surrogate, which a Windows name may
// hold, keeps UTF-8's three-byte form (as in WTF-8), so every name survives the round trip.

inline bool isHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
inline bool isLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Converts UTF-8 to UTF-16, lone surrogates included. Returns false, with `utf16` unspecified,
// for ill-formed UTF-8 or a surrogate pair written as two three-byte forms.
bool utf8ToUtf16(std::string_view utf8, std::u16string& utf16);

// Converts UTF-16 to UTF-8; a lone surrogate gets its three-byte form.
std::string utf16ToUtf8(std::u16string_view utf16);

// A Windows code page: single bytes, or a lead byte and one more.
class CodePage {
public:
    virtual ~CodePage() = default;
    // True if `byte` starts a two-byte character.
    virtual bool isLeadByte(unsigned char byte) const = 0;
    // Decodes `bytes`, which hold whole characters.
    virtual std::u16string decode(std::string_view bytes) const = 0;
};

// Decodes a message for the screen, whose paths are UTF-8 and section names in `codePage`.
// Each run of non-ASCII bytes is read as UTF-8 if well-formed, else in `codePage`; code-page
// text is rarely also well-formed UTF-8.
std::u16string screenText(std::string_view message, const CodePage& codePage);
