#pragma once

#include "ui/window_system.h"

// Where the world-map slider goes. Made at run time, not by the template, it is placed in
// pixels of the dialog at 96 DPI, and moved by the dialog's base units to where the template
// would put it at any other DPI.

// The slider's place in the dialog at 96 DPI, in client pixels: where it is made.
inline constexpr PixelRect kSliderPlaceAt96Dpi{140, 70, 85, 50};

// Moves the slider to its place at the dialog's present base units, always from its 96-DPI
// place so that rounding never adds up. For start-up and after each change of DPI.
void placeWorldMapSlider();
