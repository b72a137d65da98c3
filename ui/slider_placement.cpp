/*
 * Scales the slider's 96-DPI rectangle to the dialog's current base units and moves the slider
 * there. The rectangle and the font height both scale through mulDiv, so they round alike.
 */
#include "ui/slider_placement.h"

#include <cstdlib>

#include "ui/main_dialog.h"

namespace {

constexpr std::int32_t kPointsPerInch = 72;
constexpr std::int32_t kStandardDpi = 96;

// number * numerator / denominator, rounded half away from zero as MulDiv rounds; denominator
// above zero.
std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator) {
    // Multiplied in 64 bits, since the product of two 32-bit numbers may not fit in 32.
    const std::int64_t product = std::int64_t{number} * numerator;
    const std::int64_t half = denominator / 2;
    // Division truncates toward zero, so the half takes the product's sign: 7 * 1 / 2 gives 8 / 2
    // = 4, and -7 gives -4.
    return static_cast<std::int32_t>(product >= 0 ? (product + half) / denominator
                                                  : (product - half) / denominator);
}

}  // namespace

PixelRect placeForBaseUnits(const PixelRect& at96Dpi, DialogBaseUnits baseUnits,
                            DialogBaseUnits baseUnitsAt96Dpi) {
    // This also keeps a zero divisor out of mulDiv.
    if (baseUnits.horizontal <= 0 || baseUnits.vertical <= 0 || baseUnitsAt96Dpi.horizontal <= 0 ||
        baseUnitsAt96Dpi.vertical <= 0) {
        return at96Dpi;
    }
    const auto across = [&](std::int32_t pixels) {
        return mulDiv(pixels, baseUnits.horizontal, baseUnitsAt96Dpi.horizontal);
    };
    const auto down = [&](std::int32_t pixels) {
        return mulDiv(pixels, baseUnits.vertical, baseUnitsAt96Dpi.vertical);
    };
    return {across(at96Dpi.x), down(at96Dpi.y), across(at96Dpi.width), down(at96Dpi.height)};
}

std::int32_t fontHeightAt96Dpi(std::int32_t height, std::int32_t dpi) {
    if (dpi <= 0) return height;
    // For example, height -16 at 120 DPI is 9.6, so 10 points, then 13.3, so 13 pixels, returned
    // as -13.
    const std::int32_t points = mulDiv(std::abs(height), kPointsPerInch, dpi);
    const std::int32_t pixels = mulDiv(points, kStandardDpi, kPointsPerInch);
    return height < 0 ? -pixels : pixels;
}

void placeWorldMapSlider() {
    windowSystem::placeWindow(
        g_hTrackbar,
        placeForBaseUnits(kSliderPlaceAt96Dpi, windowSystem::dialogBaseUnits(g_hDialog),
                          windowSystem::dialogBaseUnitsAt96Dpi(g_hDialog)));
}
