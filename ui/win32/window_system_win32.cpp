// The window-system layer over user32 and comctl32. ANSI for the dialog's own English texts;
// wide for translated texts, messages and the command line, which may hold any script.
#include <windows.h>
// After windows.h, which they need.
#include <commctrl.h>
#include <shellapi.h>

#include <cstdlib>
#include <vector>

#include "text/windows_text.h"
#include "ui/control_ids.h"
#include "ui/dialog_units.h"
#include "ui/win32/window_system_win32.h"
#include "ui/window_system.h"

static_assert(windowSystem::kOkButton == MB_OK && windowSystem::kYesNoButtons == MB_YESNO &&
                  windowSystem::kQuestionIcon == MB_ICONQUESTION &&
                  windowSystem::kInformationIcon == MB_ICONINFORMATION &&
                  windowSystem::kAnsweredYes == IDYES,
              "the message boxes' values are the system's");

namespace {

HINSTANCE g_programModule = nullptr;
DLGPROC g_aboutDialogProc = nullptr;

HWND toWindow(WindowHandle handle) {
    return static_cast<HWND>(handle);
}

// Returns the path of this program's file, or empty if the system cannot tell.
std::wstring programFile() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (length == 0) return std::wstring();
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

// A font's base units as the dialog manager measures them: the rounded average width of
// A-Z and a-z, and the character cell's height.
DialogBaseUnits measuredBaseUnits(HFONT font) {
    static const wchar_t kAlphabet[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr int kLetters = sizeof kAlphabet / sizeof kAlphabet[0] - 1;
    HDC screen = GetDC(nullptr);
    if (!screen) return {0, 0};
    const HGDIOBJ previous = SelectObject(screen, font);
    TEXTMETRICW metrics{};
    SIZE extent{};
    const bool measured = GetTextMetricsW(screen, &metrics) &&
                          GetTextExtentPoint32W(screen, kAlphabet, kLetters, &extent);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    if (!measured) return {0, 0};
    return {(extent.cx / (kLetters / 2) + 1) / 2, metrics.tmHeight};
}

// What a control needs around its text, in pixels of its font: a check box's or radio
// button's box and the gap after it, or a button's or group box's margins on both sides.
int paddingAroundText(HWND control, const TEXTMETRICW& metrics) {
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    switch (style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
            if (!(style & BS_PUSHLIKE)) return metrics.tmHeight + 2 * metrics.tmAveCharWidth;
            break;
        default:
            break;
    }
    return 4 * metrics.tmAveCharWidth;
}

bool isMultilineEdit(HWND control) {
    wchar_t name[16] = {};
    GetClassNameW(control, name, 16);
    return lstrcmpiW(name, L"Edit") == 0 && (GetWindowLongW(control, GWL_STYLE) & ES_MULTILINE);
}

// What a multiline edit needs around its longest line: its border and scroll bar, its margins,
// and a character's width of slack.
int paddingAroundLines(HWND control, const TEXTMETRICW& metrics) {
    RECT frame;
    RECT client;
    GetWindowRect(control, &frame);
    GetClientRect(control, &client);
    const auto margins = static_cast<DWORD>(SendMessageW(control, EM_GETMARGINS, 0, 0));
    return (frame.right - frame.left) - (client.right - client.left) + LOWORD(margins) +
           HIWORD(margins) + metrics.tmAveCharWidth;
}

// The width of `control`'s text in its font, plus its padding; 0 if it cannot be measured.
// A multiline edit's text is measured line by line, as it holds it; any other control's on
// one line, "&" prefixes taken out.
int neededWidth(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, &text[0], length + 1)));
    HDC context = GetDC(control);
    if (!context) return 0;
    const auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = font ? SelectObject(context, font) : nullptr;
    RECT extent{0, 0, 0, 0};
    TEXTMETRICW metrics{};
    const bool lines = isMultilineEdit(control);
    const UINT format = lines ? DT_NOPREFIX | DT_EXPANDTABS : DT_SINGLELINE;
    const bool measured = DrawTextW(context, text.c_str(), static_cast<int>(text.size()), &extent,
                                    DT_CALCRECT | format) != 0 &&
                          GetTextMetricsW(context, &metrics);
    if (previous) SelectObject(context, previous);
    ReleaseDC(control, context);
    if (!measured) return 0;
    const int padding =
        lines ? paddingAroundLines(control, metrics) : paddingAroundText(control, metrics);
    return extent.right - extent.left + padding;
}

}  // namespace

namespace windowSystem {

void useProgram(HINSTANCE module, DLGPROC aboutDialogProc) {
    g_programModule = module;
    g_aboutDialogProc = aboutDialogProc;
}

int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
    return MessageBoxW(toWindow(owner), screenTextOf(text).c_str(), screenTextOf(caption).c_str(),
                       type);
}

std::string getDlgItemText(WindowHandle dialog, int id, int bufferSize) {
    if (bufferSize <= 0) return std::string();
    std::vector<char> buffer(static_cast<std::size_t>(bufferSize), '\0');
    const UINT length = GetDlgItemTextA(toWindow(dialog), id, buffer.data(), bufferSize);
    return std::string(buffer.data(), length);
}

void setDlgItemText(WindowHandle dialog, int id, const char* text) {
    SetDlgItemTextA(toWindow(dialog), id, text);
}

void setControlText(WindowHandle dialog, int id, const char* utf8) {
    std::wstring text;
    if (toWide(utf8, text)) SetDlgItemTextW(toWindow(dialog), id, text.c_str());
}

void setWindowText(WindowHandle window, const char* utf8) {
    std::wstring text;
    if (toWide(utf8, text)) SetWindowTextW(toWindow(window), text.c_str());
}

void widenToFitText(WindowHandle dialog, int id) {
    HWND parent = toWindow(dialog);
    HWND control = GetDlgItem(parent, id);
    if (!control) return;
    const int needed = neededWidth(control);
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
    if (place.right - place.left >= needed) return;
    SetWindowPos(control, nullptr, 0, 0, needed, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The dialog keeps its margin of 7 dialog units right of every control.
    RECT margin{0, 0, 7, 0};
    MapDialogRect(parent, &margin);
    RECT client;
    GetClientRect(parent, &client);
    const int overshoot = place.left + needed + margin.right - client.right;
    if (overshoot <= 0) return;
    RECT frame;
    GetWindowRect(parent, &frame);
    SetWindowPos(parent, nullptr, 0, 0, frame.right - frame.left + overshoot,
                 frame.bottom - frame.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void setDlgItemInt(WindowHandle dialog, int id, std::int32_t value) {
    SetDlgItemInt(toWindow(dialog), id, static_cast<UINT>(value), TRUE);
}

void checkRadioButton(WindowHandle dialog, int firstId, int lastId, int checkId) {
    CheckRadioButton(toWindow(dialog), firstId, lastId, checkId);
}

void enableWindow(WindowHandle window, bool enable) {
    EnableWindow(toWindow(window), enable);
}

DialogBaseUnits dialogBaseUnits(WindowHandle dialog) {
    RECT units{0, 0, 4, 8};
    if (!MapDialogRect(toWindow(dialog), &units)) return {0, 0};
    return {units.right, units.bottom};
}

DialogBaseUnits dialogBaseUnitsAt96Dpi(WindowHandle dialog) {
    HWND window = toWindow(dialog);
    const auto font = reinterpret_cast<HFONT>(SendMessageA(window, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    if (!font || !GetObjectW(font, sizeof description, &description)) return {0, 0};
    description.lfHeight = fontHeightAt96Dpi(description.lfHeight, windowDpi(window));
    const HFONT fontAt96Dpi = CreateFontIndirectW(&description);
    if (!fontAt96Dpi) return {0, 0};
    const DialogBaseUnits units = measuredBaseUnits(fontAt96Dpi);
    DeleteObject(fontAt96Dpi);
    return units;
}

void placeWindow(WindowHandle window, const PixelRect& place) {
    SetWindowPos(toWindow(window), nullptr, place.x, place.y, place.width, place.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

std::int32_t trackbarPosition(WindowHandle trackbar) {
    return static_cast<std::int32_t>(SendMessageA(toWindow(trackbar), TBM_GETPOS, 0, 0));
}

void setTrackbarPosition(WindowHandle trackbar, std::int32_t position) {
    SendMessageA(toWindow(trackbar), TBM_SETPOS, TRUE, position);
}

void postQuitMessage(int exitCode) {
    PostQuitMessage(exitCode);
}

void showAboutBox(WindowHandle owner) {
    // Wide, so that its controls keep a translation's characters in any code page.
    DialogBoxParamW(g_programModule, MAKEINTRESOURCEW(IDD_ABOUT), toWindow(owner),
                    g_aboutDialogProc, 0);
}

std::vector<std::string> programArguments() {
    // Split the wide command line: the runtime's ANSI arguments turn any character outside
    // the code page into '?'.
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments) return std::vector<std::string>();
    std::vector<std::string> utf8;
    for (int i = 0; i < count; ++i)
        utf8.push_back(fromWide(arguments[i]));
    LocalFree(arguments);
    return utf8;
}

std::string workingFolder() {
    const DWORD size = GetCurrentDirectoryW(0, nullptr);
    if (size == 0) return std::string();
    std::vector<wchar_t> folder(size, L'\0');
    if (GetCurrentDirectoryW(size, folder.data()) == 0) return std::string();
    return fromWide(folder.data());
}

bool startAsAdministrator(const std::string& parameters, const std::string& folder) {
    const std::wstring program = programFile();
    // Both are the program's own UTF-8; text that is not UTF-8 could name nothing.
    std::wstring wideParameters, wideFolder;
    if (!toWide(parameters, wideParameters) || !toWide(folder, wideFolder)) return false;
    SHELLEXECUTEINFOW start{};
    start.cbSize = sizeof start;
    // Wait until the process exists. No system error box: a player who declined needs none.
    start.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    start.hwnd = toWindow(g_hDialog);
    start.lpVerb = L"runas";
    start.lpFile = program.c_str();
    start.lpParameters = wideParameters.c_str();
    start.lpDirectory = wideFolder.empty() ? nullptr : wideFolder.c_str();
    start.nShow = SW_SHOWNORMAL;
    return !program.empty() && ShellExecuteExW(&start);
}

}  // namespace windowSystem
