#pragma once

#include <windows.h>

// The Win32 side of the window-system layer: what the program gives it, and the DPI calls that
// the program's start-up and the layer's own calls share.

namespace windowSystem {

// What only the program has and the layer needs: the module that holds the resources, and the
// About box's dialog procedure. Given once at start-up, before the first window.
void useProgram(HINSTANCE module, DLGPROC aboutDialogProc);

}  // namespace windowSystem

// Declares the process aware of each screen's DPI, as far as the running Windows allows (per
// monitor, version 2, down to the system's DPI on Windows 7), so that the system draws its
// windows at their screen's resolution instead of stretching their bitmaps. Before the first
// window: a window keeps the awareness that it was made with.
void declareDpiAwareness();

// Keeps the dialog manager from moving and sizing `control` when the dialog's DPI changes
// (Windows 10 1703 and later), because the program places it itself.
void keepOutOfDialogRelayout(HWND control);

// The DPI that `window` is drawn at: its screen's where the system tells, else the system's.
int windowDpi(HWND window);
