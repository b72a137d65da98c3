/*
 * Turns UTF-8 test text into the bytes of a file that starts with a byte-order mark. Both UTF-16
 * forms share one conversion and differ only in byte order.
 */
#include "support/marked_text.h"

#include "text/unicode.h"

namespace testing_support {

const char* nameOf(Marked encoding) {
    switch (encoding) {
        case Marked::utf16LE:
            return "UTF-16 LE";
        case Marked::utf16BE:
            return "UTF-16 BE";
        case Marked::utf8:
            return "UTF-8 with a mark";
    }
    return "?";
}

std::string withMark(const std::string& utf8, Marked encoding) {
    if (encoding == Marked::utf8) return "\xEF\xBB\xBF" + utf8;
    std::u16string units;
    if (!utf8ToUtf16(utf8, units)) return std::string();
    const bool big = encoding == Marked::utf16BE;
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        // U+20AC splits into 0x20 and 0xAC, written AC 20 in little endian and 20 AC in big
        // endian. Surrogate pairs keep their order; only the bytes within each unit swap.
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += big ? high : low;
        bytes += big ? low : high;
    }
    return bytes;
}

}  // namespace testing_support
