#include "ui/dialog_units.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(MulDivTest, RoundsHalfAwayFromZeroWithoutOverflow) {
    struct Case {
        std::int32_t number;
        std::int32_t numerator;
        std::int32_t denominator;
        std::int32_t result;
    };
    const Case cases[] = {
        {85, 9, 6, 128},    // 127.5: up
        {85, 7, 6, 99},     // 99.17: down
        {10, 1, 4, 3},      // 2.5: up
        {10, 1, 3, 3},      // 3.33: down
        {-85, 9, 6, -128},  // -127.5: away from zero, down
        {-10, 1, 4, -3},
        {-10, 1, 3, -3},
        {0, 9, 6, 0},
        // The product leaves 32 bits; the result does not.
        {2000000000, 3, 4, 1500000000},
        {-2000000000, 3, 4, -1500000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.number << " * " << c.numerator << " / " << c.denominator);
        EXPECT_EQ(mulDiv(c.number, c.numerator, c.denominator), c.result);
    }
}

TEST(FontHeightAt96DpiTest, TheSamePointSizeAt96Dpi) {
    struct Case {
        std::int32_t height;
        std::int32_t dpi;
        std::int32_t heightAt96Dpi;
    };
    const Case cases[] = {
        // 8 points, the dialog's font, at each DPI.
        {-11, 96, -11},
        {-13, 120, -11},
        {-16, 144, -11},
        {-21, 192, -11},
        {-32, 288, -11},
        // 9 and 10 points.
        {-15, 120, -12},
        {-18, 144, -12},
        {-17, 120, -13},
        {-20, 144, -13},
        // A cell height, positive, stays positive.
        {16, 144, 11},
        // Without a DPI there is nothing to scale by.
        {-16, 0, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.height << " at " << c.dpi << " DPI");
        EXPECT_EQ(fontHeightAt96Dpi(c.height, c.dpi), c.heightAt96Dpi);
    }
}

}  // namespace
