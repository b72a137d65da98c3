#pragma once

#include <windows.h>

// The Win32 side of the window-system layer: what the program gives it, and the DPI calls.

namespace windowSystem {

// Gives the layer what only the program has: the module that holds the resources and the
// About box's dialog procedure. Once, before the first window.
void useProgram(HINSTANCE module, DLGPROC aboutDialogProc);

}  // namespace windowSystem

// Declares the process aware of each screen's DPI as far as the running Windows allows (per
// monitor v2, down to the system's DPI on Windows 7), so that windows are drawn, not
// stretched. Call before the first window, which keeps the awareness it was made with.
void declareDpiAwareness();

// Keeps the dialog manager from moving and sizing `control` when the dialog's DPI changes
// (Windows 10 1703 and later), because the program places it itself.
void keepOutOfDialogRelayout(HWND control);

// The DPI that `window` is drawn at: its screen's where the system tells, else the system's.
int windowDpi(HWND window);
