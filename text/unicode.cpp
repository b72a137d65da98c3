#include "text/unicode.h"

#include <algorithm>

namespace {

void appendCodePoint(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
        return;
    }
    // The continuation bytes after the lead byte, and the lead byte's marker bits.
    const int more = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    out += static_cast<char>((0xFF00 >> (more + 1) & 0xFF) | code >> (6 * more));
    for (int k = more - 1; k >= 0; --k)
        out += static_cast<char>(0x80 | (code >> (6 * k) & 0x3F));
}

}  // namespace

bool utf8ToUtf16(std::string_view utf8, std::u16string& utf16) {
    utf16.clear();
    utf16.reserve(utf8.size());
    // Refuse a pair written as two three-byte forms: a second spelling of one character.
    bool afterHighSurrogate = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            utf16 += static_cast<char16_t>(lead);
            afterHighSurrogate = false;
            ++i;
            continue;
        }
        std::size_t length;
        char32_t code;
        char32_t smallest;
        // C0 and C1 could only begin overlong forms, and F5 and above only values past U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, smallest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        // Compared as a remainder, which cannot wrap because i is below the size here.
        if (utf8.size() - i < length) return false;
        for (std::size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        // Catches what the lead byte alone does not: E0 80 80 decodes to 0, below 0x800, and F4 90
        // 80 80 to 0x110000.
        if (code < smallest || code > 0x10FFFF) return false;
        if (isLowSurrogate(code) && afterHighSurrogate) return false;
        afterHighSurrogate = isHighSurrogate(code);
        if (code >= 0x10000) {
            // Leaves twenty bits, ten for each half: U+1F600 leaves 0xF600, which gives D83D and
            // DE00.
            code -= 0x10000;
            utf16 += static_cast<char16_t>(0xD800 + (code >> 10));
            utf16 += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            utf16 += static_cast<char16_t>(code);
        }
        i += length;
    }
    return true;
}

bool isWellFormedUtf8(std::string_view bytes) {
    // Only a lone surrogate comes from a three-byte form that is no UTF-8.
    std::u16string units;
    if (!utf8ToUtf16(bytes, units)) return false;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (isHighSurrogate(units[i]) && i + 1 < units.size() && isLowSurrogate(units[i + 1])) {
            ++i;
        } else if (isHighSurrogate(units[i]) || isLowSurrogate(units[i])) {
            return false;
        }
    }
    return true;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string utf8;
    utf8.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t code = utf16[i];
        if (isHighSurrogate(code) && i + 1 < utf16.size() && isLowSurrogate(utf16[i + 1])) {
            code = 0x10000 + ((code - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
            ++i;
        }
        appendCodePoint(utf8, code);
    }
    return utf8;
}

std::u16string screenText(std::string_view message, const CodePage& codePage) {
    std::u16string text;
    std::u16string decoded;
    for (std::size_t i = 0; i < message.size();) {
        if (static_cast<unsigned char>(message[i]) < 0x80) {
            text += static_cast<char16_t>(message[i]);
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < message.size() && static_cast<unsigned char>(message[end]) >= 0x80)
            ++end;
        // The run is judged as a whole, so one malformed sequence sends all of it to the code
        // page.
        if (utf8ToUtf16(message.substr(i, end - i), decoded)) {
            text += decoded;
            i = end;
            continue;
        }
        // Take whole code-page characters: a lead byte's second byte may be ASCII (0x40-0x7E).
        std::size_t stop = i;
        while (stop < end) {
            stop += codePage.isLeadByte(static_cast<unsigned char>(message[stop])) ? 2 : 1;
        }
        // A lead byte that ends the message has no partner, and the step of two would leave stop
        // one past the end.
        stop = std::min(stop, message.size());
        text += codePage.decode(message.substr(i, stop - i));
        i = stop;
    }
    return text;
}
