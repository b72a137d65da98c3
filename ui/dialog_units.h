#pragma once

#include <cstdint>

// The arithmetic of dialog units and fonts, as the dialog manager does it: pure functions that
// the window-system layer and the dialog's placement both use.

// number * numerator / denominator, rounded half away from zero as MulDiv rounds, without
// overflow in between. `denominator` must be above zero.
std::int32_t mulDiv(std::int32_t number, std::int32_t numerator, std::int32_t denominator);

// The height in pixels of a font `height` pixels high at `dpi`, made at the same point size at
// 96 DPI; negative heights (the characters' own, as a dialog's font is made) stay negative.
// The point size is recovered whole, as a dialog template gives it: scaling the pixels alone
// would round twice (13 pixels at 120 DPI are 8 points, 11 pixels at 96 DPI, not 10).
// `height` itself where `dpi` is not above zero.
std::int32_t fontHeightAt96Dpi(std::int32_t height, std::int32_t dpi);
