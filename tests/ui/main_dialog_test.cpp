/*
 * Puts the main dialog's start-up and command handling on a fake window system and checks what
 * comes out. Each test sets globals, control state or files, calls setDefaultSelections,
 * onMainDialogCommand or quitProgram, and then compares the selection globals, the controls, or
 * the message boxes, quit codes and About box owners that the fake recorded. The two tests of the
 * Patch button also need files in the game folder, and these must be written before the command is
 * sent, because the whole job runs inside that call.
 */
#include "ui/main_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/dialog_fixture.h"
#include "support/edit_fixture.h"
#include "support/game_folder.h"
#include "support/test_files.h"
#include "ui/control_ids.h"
#include "ui/dialog_selections.h"

namespace {

using testing_support::readFile;
using testing_support::writeFile;

using MainDialogTest = DialogFixture;

TEST_F(MainDialogTest, StartUpSelectsUs1024x768AndShowsTheValueAJobWouldUse) {
    // Both start away from the expected 2 and 0, so the checks below pass only if start-up writes
    // them.
    g_resolution = 4;
    g_version = -1;
    // The world-map choice is not start-up's to make: it stays as it is.
    g_slowWorldMap = 1;
    // Enabled beforehand, so the check below shows that start-up does not disable the slider.
    state().enabled[g_hTrackbar] = true;

    setDefaultSelections();

    EXPECT_EQ(text(IDC_CUSTOM_SECTION), "other");
    for (int id : {IDC_RES_640X480, IDC_RES_800X600, IDC_RES_1280X1024, IDC_RES_1600X1200}) {
        EXPECT_FALSE(checked(id)) << id;
    }
    EXPECT_TRUE(checked(IDC_RES_1024X768));
    for (int id : {IDC_CUSTOM_VERSION, IDC_BIG5, IDC_GR_102D, IDC_FR_102D, IDC_UK_102E}) {
        EXPECT_FALSE(checked(id)) << id;
    }
    EXPECT_TRUE(checked(IDC_US_102D));
    EXPECT_EQ(g_resolution, 2);
    EXPECT_EQ(g_version, 0);
    EXPECT_EQ(g_slowWorldMap, 1);
    EXPECT_TRUE(sliderEnabled());
    // The key itself must be absent, which is stricter than finding the box unchecked.
    EXPECT_EQ(state().checked.count({g_hDialog, IDC_SLOW_WORLD_MAP}), 0u);
    // The thumb (40000 / 2000) and the label show the value that a job would use.
    EXPECT_EQ(g_worldMapValue, 40000);
    EXPECT_EQ(thumb(), 20);
    EXPECT_EQ(text(IDC_WORLD_MAP_VALUE), "40000");
    EXPECT_TRUE(state().messageBoxes.empty());
}

TEST_F(MainDialogTest, EachRadioButtonSetsItsSelectionAndOtherIdentifiersDoNothing) {
    // Lies outside the valid selections (-1 to 4), so a handler that writes a selection cannot be
    // mistaken for one that leaves it alone.
    constexpr int kUntouched = 77;
    struct Case {
        int commandId;
        int resolution;
        int version;
    };
    const Case cases[] = {
        {IDC_RES_640X480, 0, kUntouched},
        {IDC_RES_800X600, 1, kUntouched},
        {IDC_RES_1024X768, 2, kUntouched},
        {IDC_RES_1280X1024, 3, kUntouched},
        {IDC_RES_1600X1200, 4, kUntouched},
        {IDC_US_102D, kUntouched, 0},
        {IDC_UK_102E, kUntouched, 1},
        {IDC_GR_102D, kUntouched, 2},
        {IDC_FR_102D, kUntouched, 3},
        {IDC_BIG5, kUntouched, 4},
        {IDC_CUSTOM_VERSION, kUntouched, -1},
        // The custom section edit's notifications, group boxes, the label, unknown commands.
        {IDC_CUSTOM_SECTION, kUntouched, kUntouched},
        {IDC_RESOLUTION_GROUP, kUntouched, kUntouched},
        {IDC_VERSION_GROUP, kUntouched, kUntouched},
        {IDC_WORLD_MAP_VALUE, kUntouched, kUntouched},
        {0, kUntouched, kUntouched},
        {1018, kUntouched, kUntouched},
        {40002, kUntouched, kUntouched},
        {65535, kUntouched, kUntouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandId);
        g_resolution = kUntouched;
        g_version = kUntouched;

        onMainDialogCommand(c.commandId);

        EXPECT_EQ(g_resolution, c.resolution);
        EXPECT_EQ(g_version, c.version);
        // These values are not reset inside the loop, so a change made by one command would also
        // fail every later case.
        EXPECT_EQ(g_slowWorldMap, 0);
        EXPECT_EQ(g_worldMapValue, 40000);
        EXPECT_FALSE(sliderEnabled());
        EXPECT_TRUE(state().messageBoxes.empty());
        EXPECT_TRUE(state().quitExitCodes.empty());
        EXPECT_TRUE(state().aboutBoxOwners.empty());
    }
}

TEST_F(MainDialogTest, TheWorldMapCheckBoxFlipsTheFlagAndTheSliderOnEveryClick) {
    // Thumb, label and value disagree on purpose: at 2000 per step, 1234 would stand for 2468000,
    // the label says 20000 and the global holds 40000. If a click synchronised any two of them, a
    // check below would fail.
    state().trackbarPositions[g_hTrackbar] = 1234;
    state().texts[{g_hDialog, IDC_WORLD_MAP_VALUE}] = "20000";
    const bool expectedOn[] = {true, false, true, false};
    for (bool on : expectedOn) {
        onMainDialogCommand(IDC_SLOW_WORLD_MAP);
        EXPECT_EQ(g_slowWorldMap, on ? 1 : 0);
        EXPECT_EQ(sliderEnabled(), on);
        // The slider keeps its place; the value and the label wait for the slider.
        EXPECT_EQ(thumb(), 1234);
        EXPECT_EQ(g_worldMapValue, 40000);
        EXPECT_EQ(text(IDC_WORLD_MAP_VALUE), "20000");
    }
}

TEST_F(MainDialogTest, QuitAndTheCloseBoxPostTheQuitMessageWithExitCodeZero) {
    onMainDialogCommand(IDC_QUIT);
    quitProgram();
    // Both paths land in one list, so this also proves that each of them posts exactly one quit
    // message.
    EXPECT_EQ(state().quitExitCodes, (std::vector<int>{0, 0}));
}

TEST_F(MainDialogTest, F1ShowsTheAboutBoxOwnedByTheMainDialog) {
    onMainDialogCommand(IDM_ABOUT);
    EXPECT_EQ(state().aboutBoxOwners, (std::vector<WindowHandle>{g_hDialog}));
    EXPECT_TRUE(state().quitExitCodes.empty());
}

TEST_F(MainDialogTest, PatchReadsTheLastCommandLineArgumentAsThePatchFile) {
    const testing_support::GameFolder folder;
    writeFile("Kesmora.exe", std::string(64, 'K'));
    writeFile("customOffsets.ini", "[US 1.02D]\n");
    // Neither ini file named here is created, so the name in the error message tells which
    // argument was picked.
    state().arguments = {"KesmoraPatcher.exe", "first.ini", "last.ini"};

    onMainDialogCommand(IDC_PATCH);

    EXPECT_EQ(fakeWindowSystem::messageTexts(),
              (std::vector<std::string>{"Could not find file: last.ini"}));
}

TEST_F(MainDialogTest, PatchRunsTheWholeJobOnTheDialogsChoices) {
    const testing_support::GameFolder folder;
    const testing_support::EditFixture fixture;
    fixture.writeGame("MyEdition");
    state().arguments = {"KesmoraPatcher.exe"};
    // Only the first 9 characters of the custom section edit name the section.
    state().texts[{g_hDialog, IDC_CUSTOM_SECTION}] = "MyEdition1x";

    // The first three commands only set globals: version -1, resolution 1 and the slow world-map
    // flag. The job starts with IDC_PATCH, so that command has to come last.
    onMainDialogCommand(IDC_CUSTOM_VERSION);
    onMainDialogCommand(IDC_RES_800X600);
    onMainDialogCommand(IDC_SLOW_WORLD_MAP);
    onMainDialogCommand(IDC_PATCH);

    // Fatal on a mismatch, because messageBoxes[0] is read next and must exist.
    ASSERT_EQ(fakeWindowSystem::messageTexts(),
              (std::vector<std::string>{fixture.successMessage("Kesmora.exe.000.exe")}));
    const fakeWindowSystem::MessageBoxCall& box = state().messageBoxes[0];
    EXPECT_EQ(box.owner, g_hDialog);
    EXPECT_EQ(box.caption, "Kesmora Patcher");
    EXPECT_EQ(box.type, 0x40u);
    // 800x600 in records 0 to 5, the world-map value 40000 in record 6, record 7 unchanged.
    const std::string expected = fixture.withEdits(
        {"0C", "3C000000", "50000000", "DD000000", "78000000", "7A000000", "409C0000", "E96AAF"});
    // The world-map value is stored low byte first: 40000 is 0x9C40, hence 409C0000.
    EXPECT_EQ(readFile("Kesmora.exe.000.exe"), expected);
    EXPECT_EQ(readFile("Kesmora.exe"), fixture.target);
}

}  // namespace
