/*
 * Turns the main dialog's commands and slider notifications into changes of the selection globals,
 * which a job copies when Patch is pressed. Radio buttons go through a table, the other commands
 * through a switch. The dialog and trackbar handles are shared globals and must be set before the
 * defaults are, since the controls are reached through them.
 */
#include "ui/main_dialog.h"

#include <cstdint>
#include <string>

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "job/default_files.h"
#include "ui/control_ids.h"
#include "ui/dialog_selections.h"
#include "ui/do_patch.h"
#include "ui/show_message.h"
#include "ui/ui_texts.h"
#include "ui/world_map_slider.h"

WindowHandle g_hTrackbar = nullptr;

namespace {

// Each radio button's click stores its value in its selection global.
struct SelectionCommand {
    int commandId;
    std::int32_t* selection;
    std::int32_t value;
};

// The values do not follow identifier order: UK, identifier 1023, stores 1, while GR, 1021, stores
// 2.
const SelectionCommand kSelectionCommands[] = {
    {IDC_RES_640X480, &g_resolution, 0},
    {IDC_RES_800X600, &g_resolution, 1},
    {IDC_RES_1024X768, &g_resolution, 2},
    {IDC_RES_1280X1024, &g_resolution, 3},
    {IDC_RES_1600X1200, &g_resolution, 4},
    {IDC_US_102D, &g_version, 0},
    {IDC_UK_102E, &g_version, 1},
    {IDC_GR_102D, &g_version, 2},
    {IDC_FR_102D, &g_version, 3},
    {IDC_BIG5, &g_version, kBig5Version},
    {IDC_CUSTOM_VERSION, &g_version, kCustomVersion},
};

void showWorldMapValue() {
    windowSystem::setDlgItemInt(g_hDialog, IDC_WORLD_MAP_VALUE, g_worldMapValue);
}

// Each click flips the flag; the check box's own state is never read. The slider follows.
void toggleSlowWorldMap() {
    // Flag and check box must start out in agreement, or each click leaves them opposed.
    g_slowWorldMap = g_slowWorldMap == 0 ? 1 : 0;
    windowSystem::enableWindow(g_hTrackbar, g_slowWorldMap == 1);
}

void patchWithTheChosenFile() {
    whileMemoryLasts(
        [] {
            const std::string patchFile = choosePatchFile(windowSystem::programArguments());
            doPatch(patchFile.c_str());
            return true;
        },
        [] { showMessage(msg::kNoMemory); });
}

}  // namespace

std::string choosePatchFile(const std::vector<std::string>& arguments) {
    // A lone argument is the program's own path, so it is not taken for a patch file.
    return arguments.size() >= 2 ? arguments.back() : kDefaultPatchFile;
}

void setDefaultSelections() {
    windowSystem::setDlgItemText(g_hDialog, IDC_CUSTOM_SECTION, ui::kDefaultCustomSection);
    windowSystem::checkRadioButton(g_hDialog, IDC_RES_640X480, IDC_RES_1600X1200, IDC_RES_1024X768);
    // The range runs by identifier, 1017 to 1023, and so covers all six version buttons.
    windowSystem::checkRadioButton(g_hDialog, IDC_CUSTOM_VERSION, IDC_UK_102E, IDC_US_102D);
    // Checking a button from code does not run its table entry, so the globals are set here and
    // must match the buttons checked above.
    g_version = kDefaultVersion;
    g_resolution = kDefaultResolution;
    // Start the thumb and label at the value a job would use, so what the player sees before
    // touching the slider is what gets written.
    windowSystem::setTrackbarPosition(g_hTrackbar, g_worldMapValue / kWorldMapValuePerPosition);
    showWorldMapValue();
}

void onMainDialogCommand(int commandId) {
    switch (commandId) {
        case IDC_PATCH:
            patchWithTheChosenFile();
            return;
        case IDC_QUIT:
            quitProgram();
            return;
        case IDC_SLOW_WORLD_MAP:
            toggleSlowWorldMap();
            return;
        case IDM_ABOUT:
            windowSystem::showAboutBox(g_hDialog);
            return;
    }
    // Identifiers missing from the table, such as the custom section edit's, change nothing.
    for (const SelectionCommand& command : kSelectionCommands) {
        if (command.commandId == commandId) {
            *command.selection = command.value;
            return;
        }
    }
}

void onWorldMapScroll(int scrollCode) {
    const WorldMapScroll scroll =
        worldMapScroll(scrollCode, windowSystem::trackbarPosition(g_hTrackbar));
    // Moving the thumb and changing the value are decided separately, as one scroll code may need
    // just one of them.
    if (scroll.movesThumb) windowSystem::setTrackbarPosition(g_hTrackbar, scroll.position);
    if (scroll.changesValue) g_worldMapValue = worldMapValueAt(scroll.position);
    showWorldMapValue();
}

void quitProgram() {
    // This only posts the request, so callers carry on and return normally.
    windowSystem::postQuitMessage(0);
}
