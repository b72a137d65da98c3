#pragma once

#include "ui/window_system.h"

// What the main dialog does, apart from the window system's plumbing: its dialog procedure
// hands each command and slider notification here.

// The world-map slider, made at start-up inside the main dialog.
extern WindowHandle g_hTrackbar;

// The start-up state: the custom section edit (IDC_CUSTOM_SECTION) reads "other", 1024x768 and
// US 1.02D are checked and selected, and the slider and its label show the world-map value that
// a job would use. The check box and the world-map flag stay as they are.
void setDefaultSelections();

// A command of the main dialog: the low word of its command message. Patch runs a whole job
// and About shows the modal About box, each returning when done; identifiers that are not
// commands (such as the custom section edit's notifications) do nothing.
void onMainDialogCommand(int commandId);

// A horizontal-scroll notification from the slider, by its scroll code (the low word): sets
// the world-map value from the slider's current position, then shows the value in the label.
void onWorldMapScroll(int scrollCode);

// Quit and the close box: the message loop ends with exit code 0.
void quitProgram();
