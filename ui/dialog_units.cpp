/*
 * Scales pixel measurements in whole numbers, converting fonts by way of whole points.
 */
#include "ui/dialog_units.h"

#include <cstdlib>

namespace {

constexpr std::int32_t kPointsPerInch = 72;
constexpr std::int32_t kStandardDpi = 96;

}  // namespace

std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    const std::int64_t product = std::int64_t{number} * numerator;
    // Integer division drops the fraction, so half the denominator goes on first, away from zero:
    // -7 / 2 becomes (-7 - 1) / 2 = -4.
    const std::int64_t half = denominator / 2;
    return static_cast<std::int32_t>(product >= 0 ? (product + half) / denominator
                                                  : (product - half) / denominator);
}

std::int32_t fontHeightAt96Dpi(std::int32_t height, std::int32_t dpi) {
    if (dpi <= 0) return height;
    const std::int32_t points = mulDiv(std::abs(height), kPointsPerInch, dpi);
    const std::int32_t pixels = mulDiv(points, kStandardDpi, kPointsPerInch);
    return height < 0 ? -pixels : pixels;
}
