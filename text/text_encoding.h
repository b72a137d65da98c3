#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Data files as editors save them. Notepad's "Unicode", and Windows PowerShell 5.1's `>` and
// Out-File, write UTF-16 with a byte-order mark; some editors put a mark before UTF-8. Such a
// file is decoded once, where it is read, into the bytes that this platform gives the same
// text. Every reader, and every rule of the data files, then sees what the same text saved in
// single bytes holds. A file without a mark is read byte for byte.

// How a data file's text is stored, as its first bytes tell.
enum class TextEncoding {
    singleBytes,   // no byte-order mark
    utf8WithMark,  // EF BB BF
    utf16LE,       // FF FE
    utf16BE,       // FE FF
};

// The bytes that a platform gives text: the ANSI code page on Windows, UTF-8 elsewhere.
// A character that has no bytes there (one that the code page lacks, a surrogate without its
// partner, a sequence that is no UTF-8) is written as '?', and where it stands is kept: a
// section header that holds one is never taken for a name typed with a '?', nor for the name
// that a best-fit mapping would make of it.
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

// UTF-8, where a lone surrogate is the only character without bytes; UTF-8 text is taken
// byte for byte.
const TextBytes& utf8TextBytes();
// This platform's: UTF-8, or on Windows the ANSI code page's, without best-fit mappings (a
// character that the code page lacks has no bytes, rather than those of a look-alike), and
// UTF-8's again where the code page is UTF-8.
const TextBytes& platformTextBytes();

// `utf8`, as the program's arguments arrive, in the bytes in which data files name their
// sections: the ANSI code page's on Windows, as the dialog's edit box gives the same text;
// elsewhere the same bytes. False when the code page has no character for some of it.
bool toPlatformBytes(const std::string& utf8, std::string& bytes);

// What decoding a data file found.
struct DecodedText {
    TextEncoding encoding = TextEncoding::singleBytes;
    // UTF-16 of an odd number of bytes: the last byte is half a character, and reads as a
    // character without bytes.
    bool oddByteCount = false;
    // Indexes in the decoded text of the characters without bytes (TextBytes), ascending.
    std::vector<std::size_t> unwritable;
};

// Tells how `file`, the whole of a data file, is stored. With a byte-order mark, `text` is set
// to the text after the mark in `textBytes`; without one, `text` is left alone, as the file's
// bytes are its text.
DecodedText decodeDataFile(std::string_view file, std::string& text,
                           const TextBytes& textBytes = platformTextBytes());
