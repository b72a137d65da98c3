#include "engine/hex_number.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The same texts through the C library's "%x", which the data files' offsets are defined by.
TEST(HexNumberTest, ReadsAsTheFormattedInputConversionDoes) {
    const char* const texts[] = {"0",        "4A3B2C",   "4a3b2c",  "0x10D2", "0X10d2", "  \t\n12",
                                 "FFFFFFFF", "00000001", "10D2g 1", "+1f",    "-1",     "-0x10",
                                 "7fffffff", "\n\n0010D2", "0"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        unsigned int expected = 0;
        ASSERT_EQ(std::sscanf(text, "%x", &expected), 1);
        std::uint32_t value = 12345;
        EXPECT_TRUE(parseHex(text, value));
        EXPECT_EQ(value, expected);
    }
}

TEST(HexNumberTest, NoDigitNoNumber) {
    for (const char* text : {"", "   ", "g12", "-", "+x", " \n"}) {
        SCOPED_TRACE(text);
        unsigned int ignored = 0;
        EXPECT_NE(std::sscanf(text, "%x", &ignored), 1);
        std::uint32_t value = 12345;
        EXPECT_FALSE(parseHex(text, value));
        EXPECT_EQ(value, 12345u);
    }
}

}  // namespace
