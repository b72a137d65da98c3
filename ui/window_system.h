#pragma once

#include <string>

// The window system as the dialog and the patch job see it: a few calls, with windows and
// modules as opaque handles. ui/win32/ implements them over user32 and comctl32 (the only
// code that includes windows.h); native tests link a fake that records what it is asked.
using WindowHandle = void*;

// The main dialog: owner of every message box; the patch job reads its custom section edit.
extern WindowHandle g_hDialog;

namespace windowSystem {

// MessageBoxA: shows `text` and blocks until dismissed; returns the button pressed.
int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned type);

// GetDlgItemTextA with a buffer of `bufferSize` characters: at most bufferSize - 1 of the
// control's characters.
std::string getDlgItemText(WindowHandle dialog, int id, int bufferSize);

}  // namespace windowSystem
