#pragma once

#include <cstdint>

#include "ui/window_system.h"

// Where the world-map slider goes. It is no control of the template: it is made at run time at
// pixels of the dialog as it is at 96 DPI, while the template's controls are placed in dialog
// units and grow with the dialog's font. At any other DPI it moves to where the template would
// put it, through the dialog's base units; at 96 DPI those are the 96-DPI ones and nothing moves.

// The slider's place in the dialog at 96 DPI, in client pixels: where it is made.
inline constexpr PixelRect kSliderPlaceAt96Dpi{140, 70, 85, 50};

// `at96Dpi`, pixels of the dialog when its base units are `baseUnitsAt96Dpi`, in pixels of the
// dialog whose base units are now `baseUnits`: each of the four numbers scaled on its own axis
// and rounded as MulDiv rounds, as the dialog manager places a template's control. Unchanged
// where either set of base units is unknown (not above zero).
PixelRect placeForBaseUnits(const PixelRect& at96Dpi, DialogBaseUnits baseUnits,
                            DialogBaseUnits baseUnitsAt96Dpi);

// The height in pixels of a font `height` pixels high at `dpi`, made at the same point size at
// 96 DPI; negative heights (the characters' own, as a dialog's font is made) stay negative.
// The point size is recovered whole, as a dialog template gives it: scaling the pixels alone
// would round twice (13 pixels at 120 DPI are 8 points, 11 pixels at 96 DPI, not 10).
std::int32_t fontHeightAt96Dpi(std::int32_t height, std::int32_t dpi);

// Moves the slider to its place among the template's controls at the dialog's base units now:
// at start-up, and again each time the dialog has been rescaled for another DPI. Always from
// its 96-DPI place, so that moves between screens never add up their rounding.
void placeWorldMapSlider();
