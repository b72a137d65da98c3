#include "text/text_encoding.h"

#include <algorithm>

#include "text/unicode.h"

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

bool startsWith(std::string_view file, std::string_view mark) {
    return file.substr(0, mark.size()) == mark;
}

class Utf8TextBytes : public TextBytes {
public:
    void appendUtf16(std::u16string_view text, std::string& bytes,
                     std::vector<std::size_t>& unwritable) const override {
        bytes.reserve(bytes.size() + text.size());
        std::size_t from = 0;
        // Well-formed text is gathered from `from` on and converted in one go when a lone
        // surrogate or the end is reached. utf16ToUtf8 alone would give a lone surrogate three
        // bytes, not '?'.
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t unit = text[i];
            if (isHighSurrogate(unit) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
                ++i;
                continue;
            }
            if (!isHighSurrogate(unit) && !isLowSurrogate(unit)) continue;
            bytes += utf16ToUtf8(text.substr(from, i - from));
            // Taken before the '?' is appended, so the index is that of the '?' itself.
            unwritable.push_back(bytes.size());
            bytes += '?';
            from = i + 1;
        }
        bytes += utf16ToUtf8(text.substr(from));
    }

    void appendUtf8(std::string_view text, std::string& bytes,
                    std::vector<std::size_t>&) const override {
        bytes.append(text.data(), text.size());
    }
};

// As Notepad reads a file without a mark: as UTF-8 when all of it is, and it is not ASCII alone.
bool readsAsUtf8(std::string_view file) {
    const bool beyondAscii = std::any_of(
        file.begin(), file.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    return beyondAscii && isWellFormedUtf8(file);
}

std::u16string utf16Units(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t k = 0; k < units.size(); ++k) {
        const unsigned char first = static_cast<unsigned char>(bytes[2 * k]);
        const unsigned char second = static_cast<unsigned char>(bytes[2 * k + 1]);
        // The bytes 41 00 are U+0041 in little-endian order and U+4100 in big-endian.
        units[k] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    return units;
}

}  // namespace

const TextBytes& utf8TextBytes() {
    static const Utf8TextBytes bytes;
    return bytes;
}

// The Windows versions, which use the ANSI code page, are in windows_text.cpp.
#if !defined(_WIN32)
const TextBytes& platformTextBytes() {
    return utf8TextBytes();
}

bool toPlatformBytes(const std::string& utf8, std::string& bytes) {
    bytes = utf8;
    return true;
}
#endif

DecodedText decodeDataFile(std::string_view file, std::string& text, const TextBytes& textBytes) {
    DecodedText decoded;
    const bool marked = startsWith(file, kUtf8Mark);
    if (marked || readsAsUtf8(file)) {
        decoded.encoding = marked ? TextEncoding::utf8WithMark : TextEncoding::utf8WithoutMark;
        text.clear();
        textBytes.appendUtf8(file.substr(marked ? kUtf8Mark.size() : 0), text, decoded.unwritable);
        return decoded;
    }
    const bool littleEndian = startsWith(file, kUtf16LEMark);
    if (!littleEndian && !startsWith(file, kUtf16BEMark)) return decoded;
    decoded.encoding = littleEndian ? TextEncoding::utf16LE : TextEncoding::utf16BE;
    const std::string_view body = file.substr(2);
    text.clear();
    textBytes.appendUtf16(utf16Units(body, !littleEndian), text, decoded.unwritable);
    decoded.oddByteCount = body.size() % 2 != 0;
    if (decoded.oddByteCount) {
        decoded.unwritable.push_back(text.size());
        text += '?';
    }
    return decoded;
}
