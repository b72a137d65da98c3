#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The few window-system calls the dialog makes, with windows as opaque handles. ui/win32/
// implements them; native tests link a fake.
using WindowHandle = void*;

// A child window's place in its parent's client area, in pixels.
struct PixelRect {
    std::int32_t x;
    std::int32_t y;
    std::int32_t width;
    std::int32_t height;
};

// A dialog's base units in pixels: `horizontal` per 4 horizontal dialog units, `vertical` per
// 8 vertical ones.
struct DialogBaseUnits {
    std::int32_t horizontal;
    std::int32_t vertical;
};

// The main dialog. It owns every message box; doPatch reads its custom section edit.
extern WindowHandle g_hDialog;

namespace windowSystem {

// messageBox's `type` flags (or-ed together) and its result for Yes. They equal the system's
// MB_OK, MB_YESNO, MB_ICONQUESTION, MB_ICONINFORMATION and IDYES; the Win32 layer checks this.
inline constexpr unsigned kOkButton = 0x0;
inline constexpr unsigned kYesNoButtons = 0x4;
inline constexpr unsigned kQuestionIcon = 0x20;
inline constexpr unsigned kInformationIcon = 0x40;
inline constexpr int kAnsweredYes = 6;

// MessageBoxW: shows `text`, blocks until dismissed, and returns the button pressed. Texts are
// decoded by screenText: UTF-8 paths, code-page section names.
int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned type);

// GetDlgItemTextA: returns at most bufferSize - 1 of the control's characters.
std::string getDlgItemText(WindowHandle dialog, int id, int bufferSize);

void setDlgItemText(WindowHandle dialog, int id, const char* text);

// SetDlgItemTextW and SetWindowTextW of UTF-8 text, which shows in any script whatever the
// code page: for translated texts.
void setControlText(WindowHandle dialog, int id, const char* utf8);
void setWindowText(WindowHandle window, const char* utf8);

// Widens the control, and its dialog where the control would then reach past the dialog's
// margin, so that its text fits on one line in the control's font (each of its lines, for a
// multiline edit). Leaves a control whose text fits as it is.
void widenToFitText(WindowHandle dialog, int id);

// SetDlgItemInt, signed.
void setDlgItemInt(WindowHandle dialog, int id, std::int32_t value);

// CheckRadioButton: checks `checkId` and clears the other buttons from firstId to lastId.
void checkRadioButton(WindowHandle dialog, int firstId, int lastId, int checkId);

void enableWindow(WindowHandle window, bool enable);

// MapDialogRect of 4 by 8 dialog units: the dialog's base units in pixels. They follow the
// dialog's font, which follows the screen's DPI.
DialogBaseUnits dialogBaseUnits(WindowHandle dialog);

// The base units the dialog's font would give at 96 DPI: the font is remade at its 96-DPI
// height and measured as the dialog manager does. Returns zeros if the dialog has no font.
DialogBaseUnits dialogBaseUnitsAt96Dpi(WindowHandle dialog);

// SetWindowPos: moves and sizes a child window in its parent's client area.
void placeWindow(WindowHandle window, const PixelRect& place);

// TBM_GETPOS, and TBM_SETPOS with a redraw.
std::int32_t trackbarPosition(WindowHandle trackbar);
void setTrackbarPosition(WindowHandle trackbar, std::int32_t position);

// PostQuitMessage: the message loop ends at its next GetMessage.
void postQuitMessage(int exitCode);

// Shows the modal About box, owned by `owner`. Returns once it is closed.
void showAboutBox(WindowHandle owner);

// The process's arguments in UTF-8, split by CommandLineToArgvW; the first is the program.
std::vector<std::string> programArguments();

// GetCurrentDirectoryW, in UTF-8.
std::string workingFolder();

// ShellExecuteExW with "runas": starts this program again as administrator, with `parameters`
// and working folder `folder` (both UTF-8). Returns true once it has started, false if the
// player declined or the system could not start it.
bool startAsAdministrator(const std::string& parameters, const std::string& folder);

}  // namespace windowSystem
