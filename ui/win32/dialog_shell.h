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

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK aboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
