#pragma once

#include <windows.h>

// The Win32 side of the dialog program: what its entry point and its two dialog procedures
// share.

// The program's module: icons, the slider and the About box are made from it.
extern HINSTANCE g_hInstance;

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK aboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
