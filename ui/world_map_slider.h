#pragma once

#include <cstdint>

#include "job/world_map_scale.h"

// The world-map slider's range, and what each scroll notification does to the world-map
// delay value.

inline constexpr std::int32_t kSliderPageSize = 4;
// A page notification moves the thumb this much more than the control's own page step.
inline constexpr std::int32_t kSliderPageJump = 100;

// Trackbar scroll codes, the low word of WM_HSCROLL's wParam.
enum SliderScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
};

// What one scroll notification does, given the thumb's position when it arrives.
struct WorldMapScroll {
    bool changesValue;      // false: the value stays what it was (Home, End, end of tracking...)
    bool movesThumb;        // page steps place the thumb themselves
    std::int32_t position;  // where the thumb is, or is to be put
};

WorldMapScroll worldMapScroll(int scrollCode, std::int32_t position);
