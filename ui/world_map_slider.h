#pragma once

#include <cstdint>

#include "job/world_map_scale.h"

// The world-map slider: its range, and what each of its scroll notifications does to the
// world-map delay value.

inline constexpr std::int32_t kSliderPageSize = 4;
// A page notification moves the thumb this far on top of the control's own page step.
inline constexpr std::int32_t kSliderPageJump = 100;

// Scroll codes as the trackbar sends them in the low word of its horizontal-scroll message.
enum SliderScrollCode : int {
    kScrollLineUp = 0,
    kScrollLineDown = 1,
    kScrollPageUp = 2,
    kScrollPageDown = 3,
    kScrollThumbPosition = 4,
    kScrollThumbTrack = 5,
};

// The outcome of one scroll notification, given the thumb's position as the control reports
// it when the notification arrives.
struct WorldMapScroll {
    bool changesValue;      // false: the value stays what it was (Home, End, end of tracking...)
    bool movesThumb;        // page steps place the thumb themselves
    std::int32_t position;  // where the thumb is, or is to be put
};

WorldMapScroll worldMapScroll(int scrollCode, std::int32_t position);
