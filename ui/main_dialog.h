#pragma once

#include <string>
#include <vector>

#include "ui/window_system.h"

// What the main dialog does: its dialog procedure hands each command and slider notification
// here.

// The world-map slider, made at start-up inside the main dialog.
extern WindowHandle g_hTrackbar;

// Sets the start-up state: the custom section edit reads "other", 1024x768 and US 1.02D are
// checked and selected, and the slider and its label show the world-map value that a job would
// use. The check box and the world-map flag stay as they are.
void setDefaultSelections();

// Carries out a command of the main dialog (the low word of its command message), returning
// when done: Patch runs a whole job, About shows the modal About box. Other identifiers, such
// as the custom section edit's, do nothing.
void onMainDialogCommand(int commandId);

// Handles a slider notification by its scroll code (the low word): sets the world-map value
// from the slider's position and shows it in the label.
void onWorldMapScroll(int scrollCode);

// The patch file of a job: the last command-line argument when there is one besides the
// program's own path (the first), unchanged; otherwise "patchData.ini" in the working folder.
std::string choosePatchFile(const std::vector<std::string>& arguments);

// Quit and the close box: the message loop ends with exit code 0.
void quitProgram();
