#pragma once

#include <cstdint>

// Dialog-unit and font arithmetic as the dialog manager does it. Pure functions, shared by
// the window-system layer and the slider's placement.

// Returns number * numerator / denominator, rounded half away from zero as MulDiv does, with
// no overflow in between. REQUIRES: denominator > 0.
std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// Returns the 96-DPI height of a font `height` pixels high at `dpi`, at the same whole point
// size, as a dialog template gives it. E.g. 13 pixels at 120 DPI are 8 points, so 11 pixels;
// scaling the pixels alone would give 10. A negative height stays negative. Returns `height`
// unchanged if `dpi` <= 0.
std::int32_t fontHeightAt96Dpi(std::int32_t height, std::int32_t dpi);
