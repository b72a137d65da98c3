#include "ui/slider_placement.h"

#include <cstdint>

#include "ui/dialog_units.h"
#include "ui/main_dialog.h"

namespace {

// Scales `at96Dpi`, in pixels at `baseUnitsAt96Dpi`, to `baseUnits`, each axis on its own and
// rounded as the dialog manager places a template's control. Returns `at96Dpi` unchanged if
// either set of base units is not above zero.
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

}  // namespace

void placeWorldMapSlider() {
    windowSystem::placeWindow(
        g_hTrackbar,
        placeForBaseUnits(kSliderPlaceAt96Dpi, windowSystem::dialogBaseUnits(g_hDialog),
                          windowSystem::dialogBaseUnitsAt96Dpi(g_hDialog)));
}
