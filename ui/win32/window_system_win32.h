#pragma once

#include <windows.h>

// The Win32-only part of the window-system layer: its set-up, and the DPI calls.

namespace windowSystem {

// Gives the layer the module that holds the resources and the About box's dialog procedure.
// Call once, before the first window.
void useProgram(HINSTANCE module, DLGPROC aboutDialogProc);

}  // namespace windowSystem

// Declares the process DPI-aware as far as this Windows allows (from per monitor v2 down to
// system DPI on Windows 7), so windows are drawn, not stretched. Call before the first window:
// a window keeps the awareness it was made with.
void declareDpiAwareness();

// Keeps the dialog manager from moving and sizing `control` on a DPI change (Windows 10 1703
// and later), because the program places it itself.
void keepOutOfDialogRelayout(HWND control);

// Returns the DPI `window` is drawn at: its screen's if the system tells, else the system's.
int windowDpi(HWND window);
