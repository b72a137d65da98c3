#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Data files as editors save them: a file with a byte-order mark (UTF-16 from Notepad or
// PowerShell, marked UTF-8), or one in UTF-8 without a mark as Notepad reads it, is decoded
// once, as it is read, into this platform's bytes for the same text. Any other file is read
// byte for byte.

// How a data file's text is stored, as its bytes tell.
enum class TextEncoding {
    singleBytes,      // no byte-order mark, and ASCII alone or not UTF-8
    utf8WithoutMark,  // no byte-order mark, UTF-8 throughout with some byte of 0x80 or more
    utf8WithMark,     // EF BB BF
    utf16LE,          // FF FE
    utf16BE,          // FE FF
};

// The bytes that a platform gives text: the ANSI code page on Windows, UTF-8 elsewhere. A
// character without bytes there is written as '?' and its place is kept, so that a section
// header that holds one is never taken for a name typed with a '?'.
class TextBytes {
public:
    virtual ~TextBytes() = default;
    // Appends the bytes of `text` (whole characters) to `bytes`, and the index in `bytes` of
    // each character without bytes to `unwritable`, in order.
    virtual void appendUtf16(std::u16string_view text, std::string& bytes,
                             std::vector<std::size_t>& unwritable) const = 0;
    // The same for UTF-8 text.
    virtual void appendUtf8(std::string_view text, std::string& bytes,
                            std::vector<std::size_t>& unwritable) const = 0;
};

// UTF-8, where only a lone surrogate has no bytes; UTF-8 text is taken byte for byte.
const TextBytes& utf8TextBytes();
// This platform's: UTF-8, or on Windows the ANSI code page's without best-fit mappings (UTF-8
// again where the code page is UTF-8).
const TextBytes& platformTextBytes();

// `utf8` in the bytes in which data files name their sections: the ANSI code page's on
// Windows, as the dialog's edit box gives them; elsewhere unchanged. Returns false when the
// code page lacks some character.
bool toPlatformBytes(const std::string& utf8, std::string& bytes);

// What decoding a data file found.
struct DecodedText {
    TextEncoding encoding = TextEncoding::singleBytes;
    // UTF-16 of an odd number of bytes; the last byte reads as a character without bytes.
    bool oddByteCount = false;
    // Ascending indexes in the decoded text of the characters without bytes.
    std::vector<std::size_t> unwritable;
};

// Tells how `file`, a whole data file, is stored. Unless it is in single bytes, sets `text` to
// its text (after the mark, if any) in `textBytes`; otherwise leaves `text` alone.
DecodedText decodeDataFile(std::string_view file, std::string& text,
                           const TextBytes& textBytes = platformTextBytes());
