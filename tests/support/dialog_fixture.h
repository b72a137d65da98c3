#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/fake_window_system.h"
#include "ui/dialog_selections.h"
#include "ui/main_dialog.h"
#include "ui/world_map_slider.h"

// The main dialog as it stands before start-up sets its defaults: selections at their initial
// values, the slider disabled with its thumb at the bottom of its range, over the fake window
// system.
class DialogFixture : public ::testing::Test {
protected:
    DialogFixture() {
        fakeWindowSystem::reset();
        g_hDialog = &dialog;
        g_hTrackbar = &trackbar;
        g_resolution = 0;
        g_version = 0;
        g_slowWorldMap = 0;
        g_worldMapValue = kDefaultWorldMapValue;
        state().enabled[g_hTrackbar] = false;
        state().trackbarPositions[g_hTrackbar] = kSliderMinimum;
    }
    ~DialogFixture() override {
        g_hDialog = nullptr;
        g_hTrackbar = nullptr;
    }

    static fakeWindowSystem::State& state() { return fakeWindowSystem::state(); }
    std::string text(int id) { return state().texts[{g_hDialog, id}]; }
    bool checked(int id) { return state().checked[{g_hDialog, id}]; }
    std::int32_t thumb() { return state().trackbarPositions[g_hTrackbar]; }
    bool sliderEnabled() { return state().enabled[g_hTrackbar]; }

    // Two objects whose addresses serve as the two windows' handles.
    int dialog = 0;
    int trackbar = 0;
};
