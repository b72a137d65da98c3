#pragma once

#include <cstdint>

// The arithmetic of dialog units and fonts, as the dialog manager does it: pure functions that
// the window-system layer and the dialog's placement both use.

// number * numerator / denominator, rounded half away from zero as MulDiv rounds, without
// overflow in between. `denominator` must be above zero.
std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// The height at 96 DPI of a font `height` pixels high at `dpi`, at the same whole point size,
// as a dialog template gives it: 13 pixels at 120 DPI are 8 points, so 11 pixels, where
// scaling the pixels alone gives 10. A negative height stays negative. `height` itself where
// `dpi` is not above zero.
std::int32_t fontHeightAt96Dpi(std::int32_t height, std::int32_t dpi);
