#include "ui/slider_placement.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/dialog_fixture.h"

namespace {

using fakeWindowSystem::Placement;
using SliderPlacementTest = DialogFixture;

// The base units of the dialog's font, Tahoma 8 points, as Wine measures it at each DPI. They
// grow unevenly, and not as the DPI does: at 120 DPI the width grows by 7/6, not 5/4.
constexpr DialogBaseUnits kTahomaAt96Dpi{6, 13};

struct SliderCase {
    const char* what;
    DialogBaseUnits baseUnits;
    DialogBaseUnits baseUnitsAt96Dpi;
    PixelRect place;
};

const SliderCase kSliderCases[] = {
    {"96 DPI: the place it is made at", kTahomaAt96Dpi, kTahomaAt96Dpi, {140, 70, 85, 50}},
    {"120 DPI", {7, 16}, kTahomaAt96Dpi, {163, 86, 99, 62}},
    // 127.5 pixels wide: rounded up, as MulDiv and the dialog manager round.
    {"144 DPI", {9, 19}, kTahomaAt96Dpi, {210, 102, 128, 73}},
    {"192 DPI", {12, 25}, kTahomaAt96Dpi, {280, 135, 170, 96}},
    {"288 DPI", {18, 39}, kTahomaAt96Dpi, {420, 210, 255, 150}},
    // Where another font stands in, 96 DPI is still where the slider is made.
    {"96 DPI, another font", {7, 15}, {7, 15}, {140, 70, 85, 50}},
    {"base units unknown: left where it is made", {0, 0}, {0, 0}, {140, 70, 85, 50}},
    {"96-DPI base units unknown", {9, 19}, {0, 13}, {140, 70, 85, 50}},
};

TEST_F(SliderPlacementTest, TheSliderGoesWhereTheDialogsBaseUnitsPutTheTemplatesControls) {
    for (const SliderCase& c : kSliderCases) {
        SCOPED_TRACE(c.what);
        state().placements.clear();
        state().baseUnits = c.baseUnits;
        state().baseUnitsAt96Dpi = c.baseUnitsAt96Dpi;

        placeWorldMapSlider();

        ASSERT_EQ(state().placements.size(), 1u);
        EXPECT_EQ(state().placements[0].window, g_hTrackbar);
        EXPECT_EQ(state().placements[0].place, c.place);
    }
}

TEST_F(SliderPlacementTest, EachRescalingMovesTheSliderOnceFromItsPlaceAt96Dpi) {
    // Made on a 144-DPI screen, then moved to one at 192 DPI, then to one at 96 DPI: each time
    // the dialog manager has rescaled the dialog's font, and the slider follows it once.
    const SliderCase& at144 = kSliderCases[2];
    const SliderCase& at192 = kSliderCases[3];
    const SliderCase& at96 = kSliderCases[0];
    std::vector<PixelRect> expected;
    for (const SliderCase* screen : {&at144, &at192, &at96}) {
        SCOPED_TRACE(screen->what);
        state().baseUnits = screen->baseUnits;

        placeWorldMapSlider();

        expected.push_back(screen->place);
        std::vector<PixelRect> places;
        for (const Placement& placement : state().placements) {
            EXPECT_EQ(placement.window, g_hTrackbar);
            places.push_back(placement.place);
        }
        EXPECT_EQ(places, expected);
    }
}

}  // namespace
