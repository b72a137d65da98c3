#pragma once

#include <windows.h>

// What the dialog program's entry point and its two dialog procedures share.

// The program's module, which holds the icons and the About box.
extern HINSTANCE g_hInstance;

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK aboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
