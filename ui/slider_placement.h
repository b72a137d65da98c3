#pragma once

#include "ui/window_system.h"

// Where the world-map slider goes. It is no control of the template: it is made at run time at
// pixels of the dialog as it is at 96 DPI, while the template's controls are placed in dialog
// units and grow with the dialog's font. At any other DPI it moves to where the template would
// put it, through the dialog's base units; at 96 DPI those are the 96-DPI ones and nothing moves.

// The slider's place in the dialog at 96 DPI, in client pixels: where it is made.
inline constexpr PixelRect kSliderPlaceAt96Dpi{140, 70, 85, 50};

// Moves the slider to its place among the template's controls at the dialog's base units now:
// at start-up, and again each time the dialog has been rescaled for another DPI. Always from
// its 96-DPI place, so that moves between screens never add up their rounding.
void placeWorldMapSlider();
