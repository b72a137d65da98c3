/*
 * Puts the fake slider at a position, sends a scroll code to onWorldMapScroll, and checks the
 * thumb, the stored value and the displayed text together. The value and the text must agree after
 * every code.
 */
#include "ui/world_map_slider.h"

#include <gtest/gtest.h>

#include <string>

#include "support/dialog_fixture.h"
#include "ui/control_ids.h"
#include "ui/dialog_selections.h"

namespace {

using WorldMapSliderTest = DialogFixture;

TEST_F(WorldMapSliderTest, EachScrollCodeSetsTheValueFromTheSlidersOwnPosition) {
    struct Case {
        const char* what;
        int code;
        std::int32_t positionBefore;
        std::int32_t positionAfter;
        std::int32_t value;
    };
    // The value is 2000 times the position: 37 gives 74000. Positions stay within 10 and 10000.
    // Only the page codes move the thumb, by 100: from 109, page up would reach 9 and stops at 10.
    const Case cases[] = {
        {"line up", kScrollLineUp, 37, 37, 74000},
        {"line down at the bottom", kScrollLineDown, 10, 10, 20000},
        {"line down at the top", kScrollLineDown, 10000, 10000, 20000000},
        {"page up", kScrollPageUp, 500, 400, 800000},
        {"page up to exactly the bottom", kScrollPageUp, 110, 10, 20000},
        {"page up below the bottom", kScrollPageUp, 109, 10, 20000},
        {"page down", kScrollPageDown, 500, 600, 1200000},
        {"page down to exactly the top", kScrollPageDown, 9900, 10000, 20000000},
        {"page down past the top", kScrollPageDown, 9950, 10000, 20000000},
        {"thumb position", kScrollThumbPosition, 1234, 1234, 2468000},
        {"thumb track", kScrollThumbTrack, 10000, 10000, 20000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state().trackbarPositions[g_hTrackbar] = c.positionBefore;
        // No case expects 40000, so a value left unchanged fails.
        g_worldMapValue = 40000;

        onWorldMapScroll(c.code);

        EXPECT_EQ(thumb(), c.positionAfter);
        EXPECT_EQ(g_worldMapValue, c.value);
        EXPECT_EQ(text(IDC_WORLD_MAP_VALUE), std::to_string(c.value));
    }
}

TEST_F(WorldMapSliderTest, OtherScrollCodesKeepTheValueButStillShowIt) {
    // Top, bottom, end of tracking, and codes the control never sends.
    for (int code : {6, 7, 8, 9, 0x7FFF, -1}) {
        SCOPED_TRACE(code);
        state().trackbarPositions[g_hTrackbar] = 10000;
        // Differs from both the old text and the 20000000 that the position would give, so the
        // result shows which source was used.
        g_worldMapValue = 123456;
        state().texts[{g_hDialog, IDC_WORLD_MAP_VALUE}] = "20000";

        onWorldMapScroll(code);

        EXPECT_EQ(thumb(), 10000);
        EXPECT_EQ(g_worldMapValue, 123456);
        EXPECT_EQ(text(IDC_WORLD_MAP_VALUE), "123456");
    }
}

}  // namespace
