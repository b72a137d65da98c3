#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace hex_detail {

// The hex digit value of each byte, or -1.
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

// Returns the value of a hex digit (0-9, a-f, A-F), or -1 for any other character.
inline int hexDigitValue(char c) {
    return hex_detail::kDigits.value[static_cast<unsigned char>(c)];
}

// Parses a hex number at the start of `text` as scanf's "%x" does: whitespace, an optional
// sign and 0x, then digits. The value wraps modulo 2^32.
// Returns false, leaving `value` untouched, if there is no digit.
bool parseHex(const char* text, std::uint32_t& value);

// True for the whitespace that scanf skips before a number: " \t\n\v\f\r".
inline bool isInputSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Like parseHex, but returns the end of the number, or nullptr if there is no digit.
const char* readHex(const char* text, std::uint32_t& value);

// Same, reading no further than `end`.
const char* readHex(const char* text, const char* end, std::uint32_t& value);

// Returns `size` bytes as data files write them: two upper-case hex digits per byte.
std::string hexText(const unsigned char* bytes, std::size_t size);
