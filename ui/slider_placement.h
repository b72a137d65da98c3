#pragma once

#include "ui/window_system.h"

// Placement of the world-map slider. The code makes it, not the template, so it is placed in
// 96-DPI pixels and scaled by the dialog's base units to where a template would put it.

// The slider's place at 96 DPI, in client pixels; it is created there.
inline constexpr PixelRect kSliderPlaceAt96Dpi{140, 70, 85, 50};

// Moves the slider to its place at the dialog's current base units. Always scales from the
// 96-DPI place, so rounding errors never add up. Call at start-up and after each DPI change.
void placeWorldMapSlider();
