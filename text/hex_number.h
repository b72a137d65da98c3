#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hex_detail {

// Each character's value as a hexadecimal digit, -1 for a character that is none.
struct DigitTable {
    signed char value[256];
    constexpr DigitTable() : value() {
        for (int c = 0; c < 256; ++c) {
            value[c] = static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                       : -1);
        }
    }
};
inline constexpr DigitTable kDigits{};

}  // namespace hex_detail

// The value of one hexadecimal digit, 0-9, a-f or A-F; -1 for any other character.
inline int hexDigitValue(char c) {
    return hex_detail::kDigits.value[static_cast<unsigned char>(c)];
}

// Reads a hexadecimal number at the start of `text` as the formatted-input conversion "%x"
// does: whitespace, an optional sign and 0x, then digits; the value is taken modulo 2^32.
// Returns false, with `value` untouched, when no digit is there.
bool parseHex(const char* text, std::uint32_t& value);

// Whether `c` is whitespace that formatted input skips before a number (" \t\n\v\f\r").
inline bool isInputSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// As parseHex, but returns the end of the number in `text`, or null, with `value` untouched,
// when no digit is there.
const char* readHex(const char* text, std::uint32_t& value);

// The same, reading no further than `end`.
const char* readHex(const char* text, const char* end, std::uint32_t& value);

// `size` bytes as the data files write them: two upper-case hexadecimal digits each.
std::string hexText(const unsigned char* bytes, std::size_t size);
