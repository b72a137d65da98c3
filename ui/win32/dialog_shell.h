#pragma once

#include <windows.h>

// The Win32 side of the dialog tool: what the entry point, the two dialog procedures and the
// window-system calls share.

// The program's module: icons, the slider and the About box are made from it.
extern HINSTANCE g_hInstance;

// The world-map slider: a horizontal trackbar without an identifier, made disabled inside
// `parent` at the given client-area pixels, with the range minimum to maximum and a page
// size of 4. It gets the keyboard focus.
HWND createTrackbar(HWND parent, int x, int y, int width, int height, WORD minimum, WORD maximum);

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

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK aboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
