#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/dialog_fixture.h"
#include "support/fake_window_system.h"
#include "support/game_folder.h"
#include "ui/control_ids.h"
#include "ui/dialog_selections.h"
#include "ui/do_patch.h"

// The main dialog, as DialogFixture sets it up, in a folder of the test's own where the Patch
// button runs its job on the sample game.
class DialogJobFixture : public DialogFixture {
protected:
    // A fresh start: the sample game of `edition` alone in the folder, and the fake window
    // system as it starts, with nothing shown yet.
    void startOver(int edition) {
        folder.startOver(edition);
        fakeWindowSystem::reset();
    }
    // The choices that the dialog's buttons, check box and slider leave for the job.
    static void select(std::int32_t version, std::int32_t resolution = kDefaultResolution,
                       bool slow = false, std::int32_t value = kDefaultWorldMapValue) {
        g_version = version;
        g_resolution = resolution;
        g_slowWorldMap = slow ? 1 : 0;
        g_worldMapValue = value;
    }
    // `text` in the edit box where a player types a section of their own.
    static void typeCustomSection(const std::string& text) {
        state().texts[{g_hDialog, IDC_CUSTOM_SECTION}] = text;
    }
    // Runs the job as the Patch button does, on patchData.ini: the texts of the message boxes
    // that it showed, in order.
    static std::vector<std::string> patch() {
        state().messageBoxes.clear();
        doPatch("patchData.ini");
        return fakeWindowSystem::messageTexts();
    }

    testing_support::GameFolder folder;
};
