#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Decoding of data files as editors save them. A file with a byte-order mark (UTF-16 from
// Notepad or PowerShell, or UTF-8 with a mark) is decoded once, on reading, into this
// platform's bytes. A file without a mark is read byte for byte.

// A data file's encoding, as its byte-order mark tells.
enum class TextEncoding {
    singleBytes,   // no byte-order mark
    utf8WithMark,  // EF BB BF
    utf16LE,       // FF FE
    utf16BE,       // FE FF
};

// How a platform stores text: the ANSI code page on Windows, UTF-8 elsewhere. A character
// with no bytes there ("unwritable") is written as '?' and its index is recorded, so a section
// header holding one never matches a name typed with a real '?'.
class TextBytes {
public:
    virtual ~TextBytes() = default;
    // Appends `text` (whole characters) to `bytes`, and the index in `bytes` of each
    // unwritable character to `unwritable`, in order.
    virtual void appendUtf16(std::u16string_view text, std::string& bytes,
                             std::vector<std::size_t>& unwritable) const = 0;
    // Same for UTF-8 text.
    virtual void appendUtf8(std::string_view text, std::string& bytes,
                            std::vector<std::size_t>& unwritable) const = 0;
};

// UTF-8. Only a lone surrogate is unwritable; UTF-8 input is copied byte for byte.
const TextBytes& utf8TextBytes();
// This platform's: UTF-8, or on Windows the ANSI code page without best-fit mappings (UTF-8
// when that code page is UTF-8).
const TextBytes& platformTextBytes();

// Converts `utf8` to the bytes in which data files name their sections: the ANSI code page on
// Windows, as the dialog's edit box gives them, unchanged elsewhere. Returns false if the code
// page lacks a character.
bool toPlatformBytes(const std::string& utf8, std::string& bytes);

// What decodeDataFile found.
struct DecodedText {
    TextEncoding encoding = TextEncoding::singleBytes;
    // UTF-16 with an odd byte count; the last byte counts as one unwritable character.
    bool oddByteCount = false;
    // Ascending indexes in the decoded text of the unwritable characters.
    std::vector<std::size_t> unwritable;
};

// Detects how `file`, a whole data file, is stored. With a byte-order mark, sets `text` to the
// text after the mark, in `textBytes`; without one, leaves `text` alone.
DecodedText decodeDataFile(std::string_view file, std::string& text,
                           const TextBytes& textBytes = platformTextBytes());
