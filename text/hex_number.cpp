#include "text/hex_number.h"

#include <cstring>

const char* readHex(const char* text, const char* end, std::uint32_t& value) {
    while (text != end && isInputSpace(static_cast<unsigned char>(*text)))
        ++text;
    bool negative = false;
    if (text != end && (*text == '+' || *text == '-')) negative = *text++ == '-';
    // "0x" with no digit after it still reads as the number 0.
    if (end - text >= 3 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
        hexDigitValue(text[2]) >= 0) {
        text += 2;
    }
    if (text == end || hexDigitValue(*text) < 0) return nullptr;
    std::uint32_t number = 0;
    for (int digit; text != end && (digit = hexDigitValue(*text)) >= 0; ++text) {
        number = number * 16 + static_cast<std::uint32_t>(digit);
    }
    value = negative ? 0u - number : number;
    return text;
}

const char* readHex(const char* text, std::uint32_t& value) {
    return readHex(text, text + std::strlen(text), value);
}

std::string hexText(const unsigned char* bytes, std::size_t size) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text(2 * size, '0');
    for (std::size_t k = 0; k < size; ++k) {
        text[2 * k] = digits[bytes[k] >> 4];
        text[2 * k + 1] = digits[bytes[k] & 15];
    }
    return text;
}
