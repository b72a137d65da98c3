#pragma once

#include <string>
#include <vector>

#include "ui/window_system.h"

// The main dialog's behaviour. Its dialog procedure hands each command and slider
// notification here.

// The world-map slider, made at start-up inside the main dialog.
extern WindowHandle g_hTrackbar;

// Sets the start-up state: the custom section edit reads "other", 1024x768 and US 1.02D are
// checked, and the slider and its label show the world-map value a job would use. Leaves the
// check box and the world-map flag alone.
void setDefaultSelections();

// Runs a main dialog command (the low word of WM_COMMAND) to completion: Patch runs a whole
// job, About shows the modal About box. Other identifiers do nothing.
void onMainDialogCommand(int commandId);

// Handles a slider notification (its scroll code is the low word): sets the world-map value
// from the slider's position and shows it in the label.
void onWorldMapScroll(int scrollCode);

// The patch file of a job: the last command-line argument when there is one besides the
// program's own path (the first), unchanged; otherwise "patchData.ini" in the working folder.
std::string choosePatchFile(const std::vector<std::string>& arguments);

// Quit and the close box: the message loop ends with exit code 0.
void quitProgram();
