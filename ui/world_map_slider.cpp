/*
 * Maps one trackbar notification to a value change and thumb move, keeping no state between calls.
 */
#include "ui/world_map_slider.h"

#include <algorithm>

WorldMapScroll worldMapScroll(int scrollCode, std::int32_t position) {
    switch (scrollCode) {
        case kScrollLineUp:
        case kScrollLineDown:
        case kScrollThumbPosition:
        case kScrollThumbTrack:
            return {true, false, position};
        case kScrollPageUp:
            // From position 60 the jump gives -40, which is raised to kSliderMinimum if below it.
            return {true, true, std::max(position - kSliderPageJump, kSliderMinimum)};
        case kScrollPageDown:
            return {true, true, std::min(position + kSliderPageJump, kSliderMaximum)};
        default:
            return {false, false, position};
    }
}
