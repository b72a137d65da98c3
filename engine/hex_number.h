#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The value of one hexadecimal digit, 0-9, a-f or A-F; -1 for any other character.
int hexDigitValue(char c);

// Reads a hexadecimal number from the start of `text` as the formatted-input conversion "%x"
// does: leading whitespace skipped, an optional sign and 0x or 0X prefix, digits in either
// case, up to the first character that is not a digit; the value taken modulo 2^32. False,
// with `value` untouched, when no digit is there.
bool parseHex(const char* text, std::uint32_t& value);

// As parseHex, and returns where the number ends in `text`: null, with `value` untouched, when
// no digit is there.
const char* readHex(const char* text, std::uint32_t& value);

// `size` bytes as the data files write them: two upper-case hexadecimal digits a byte.
std::string hexText(const unsigned char* bytes, std::size_t size);
