#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The window system as the dialog sees it: a few calls, windows as opaque handles. ui/win32/
// implements them; native tests link a fake.
using WindowHandle = void*;

// A child window's place in its parent's client area, in pixels.
struct PixelRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// A dialog's base units in pixels: 4 horizontal dialog units make `horizontal`, 8 vertical ones
// make `vertical`.
struct DialogBaseUnits {
    std::int32_t horizontal;
    std::int32_t vertical;
};

// The main dialog: owner of every message box; the Patch button's job (doPatch) reads its
// custom section edit.
extern WindowHandle g_hDialog;

namespace windowSystem {

// A message box's buttons and icon, or-ed together into messageBox's `type`, and the answer it
// returns for Yes: the system's own values (MB_OK, MB_YESNO, MB_ICONQUESTION,
// MB_ICONINFORMATION, IDYES), which the Win32 layer holds them to.
inline constexpr unsigned kOkButton = 0x0;
inline constexpr unsigned kYesNoButtons = 0x4;
inline constexpr unsigned kQuestionIcon = 0x20;
inline constexpr unsigned kInformationIcon = 0x40;
inline constexpr int kAnsweredYes = 6;

// MessageBoxW: shows `text` and blocks until dismissed; returns the button pressed. Texts are
// read as screenText reads them: UTF-8 paths, code-page section names.
int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned type);

// GetDlgItemTextA with a buffer of `bufferSize` characters: at most bufferSize - 1 of the
// control's characters.
std::string getDlgItemText(WindowHandle dialog, int id, int bufferSize);

// SetDlgItemTextA.
void setDlgItemText(WindowHandle dialog, int id, const char* text);

// SetDlgItemInt, signed: the control shows `value` in decimal, with a minus sign if negative.
void setDlgItemInt(WindowHandle dialog, int id, std::int32_t value);

// CheckRadioButton: checks `checkId` and clears the other buttons from firstId to lastId.
void checkRadioButton(WindowHandle dialog, int firstId, int lastId, int checkId);

// EnableWindow.
void enableWindow(WindowHandle window, bool enable);

// MapDialogRect of 4 by 8 dialog units: the pixels of the dialog's base units, by which the
// template places its controls. They follow the dialog's font, which follows the screen's DPI.
DialogBaseUnits dialogBaseUnits(WindowHandle dialog);

// The base units that the dialog's font gives at 96 DPI: the same font made at its 96-DPI height
// and measured as the dialog manager measures it, so that at 96 DPI they are dialogBaseUnits.
// Zero where the dialog has no font to measure.
DialogBaseUnits dialogBaseUnitsAt96Dpi(WindowHandle dialog);

// SetWindowPos: a child window moved and sized in its parent's client area.
void placeWindow(WindowHandle window, const PixelRect& place);

// The trackbar's position (TBM_GETPOS) and moving it there with a redraw (TBM_SETPOS).
std::int32_t trackbarPosition(WindowHandle trackbar);
void setTrackbarPosition(WindowHandle trackbar, std::int32_t position);

// PostQuitMessage: the message loop ends at its next fetch.
void postQuitMessage(int exitCode);

// The About box, modal, owned by `owner`; returns once it has been closed.
void showAboutBox(WindowHandle owner);

// The process's arguments, split from its command line (CommandLineToArgvW), in UTF-8; the
// first is the program.
std::vector<std::string> programArguments();

// GetCurrentDirectoryW: the process's working folder, in UTF-8.
std::string workingFolder();

// ShellExecuteExW with "runas": starts this program again as administrator, with `parameters`
// after its name and `folder` as its working folder (both UTF-8). True once it has started;
// false when the player declined or the system could not start it.
bool startAsAdministrator(const std::string& parameters, const std::string& folder);

}  // namespace windowSystem
