#include "text/hex_number.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The same texts through the C library's "%x", which the data files' offsets are defined by.
TEST(HexNumberTest, ReadsAsTheFormattedInputConversionDoes) {
    const char* const texts[] = {"0",        "4A3B2C",   "4a3b2c",   "0x10D2",     "0X10d2",
                                 "  \t\n12", "FFFFFFFF", "00000001", "10D2g 1",    "+1f",
                                 "-1",       "-0x10",    "7fffffff", "\n\n0010D2", "0"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        unsigned int expected = 0;
        ASSERT_EQ(std::sscanf(text, "%x", &expected), 1);
        std::uint32_t value = 12345;
        EXPECT_NE(readHex(text, value), nullptr);
        EXPECT_EQ(value, expected);
    }
}

TEST(HexNumberTest, NoDigitNoNumber) {
    for (const char* text : {"", "   ", "g12", "-", "+x", " \n"}) {
        SCOPED_TRACE(text);
        unsigned int ignored = 0;
        EXPECT_NE(std::sscanf(text, "%x", &ignored), 1);
        std::uint32_t value = 12345;
        EXPECT_EQ(readHex(text, value), nullptr);
        EXPECT_EQ(value, 12345u);
    }
}

// One character on its own, as the C library reads it as a hexadecimal digit.
TEST(HexNumberTest, DigitValueOfEveryCharacter) {
    for (int c = 0; c < 256; ++c) {
        const char digit[2] = {static_cast<char>(c), '\0'};
        char* end = nullptr;
        const long value = std::strtol(digit, &end, 16);
        const bool isDigit = c != 0 && *end == '\0';
        SCOPED_TRACE(c);
        EXPECT_EQ(hexDigitValue(static_cast<char>(c)), isDigit ? static_cast<int>(value) : -1);
    }
}

// Where the number ends matters to callers that look at what follows it.
TEST(HexNumberTest, ReadHexSaysWhereTheNumberEnds) {
    struct Case {
        const char* text;
        std::size_t end;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"4A3B2C", 6, 0x4A3B2C}, {"0x10D2 1", 6, 0x10D2},    {"  \tff-", 5, 0xFF}, {"0x", 1, 0},
        {"-1g", 2, 0xFFFFFFFF},  {"000BB1080", 9, 0xBB1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t value = 12345;
        const char* end = readHex(c.text, value);
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(static_cast<std::size_t>(end - c.text), c.end);
        EXPECT_EQ(value, c.value);
    }
    std::uint32_t value = 12345;
    EXPECT_EQ(readHex(" g", value), nullptr);
    EXPECT_EQ(value, 12345u);
}

}  // namespace
