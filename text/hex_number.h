#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Returns the value of a hex digit (0-9, a-f, A-F), or -1 for any other character.
inline int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// True for the whitespace that scanf skips before a number: " \t\n\v\f\r".
inline bool isInputSpace(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Reads a hex number at the start of `text` as scanf's "%x" does: whitespace, an optional
// sign and 0x, then digits; the value wraps modulo 2^32. Returns the end of the number, or
// nullptr, leaving `value` untouched, if there is no digit.
const char* readHex(const char* text, std::uint32_t& value);

// Same, reading no further than `end`.
const char* readHex(const char* text, const char* end, std::uint32_t& value);

// Returns `size` bytes as data files write them: two upper-case hex digits per byte.
std::string hexText(const unsigned char* bytes, std::size_t size);
