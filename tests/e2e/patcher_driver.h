#pragma once

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

// UTF-16 of UTF-8 and back, by the system's own conversion.
std::wstring wideOf(const std::string& utf8);
std::string utf8Of(const std::wstring& text);

// Runs KesmoraPatcher.exe as a child process and works its windows the way a player does,
// through the messages that the mouse and the keyboard produce. Clicks, typing and slider keys
// are sent to the control, so each has been handled when the call returns; F1, Enter and
// Escape are posted, because only the program's message loops turn them into commands.
class PatcherDriver {
public:
    // Starts `program` with `folder` as its working folder and `arguments` after its own name
    // on the command line, and waits until its main dialog is shown (see dialog()). Texts here
    // are UTF-8, and reach the program unchanged by any code page.
    PatcherDriver(const std::string& program, const std::string& folder,
                  const std::string& arguments);
    // Works the main dialog of a copy of the program that runs already, such as one that the
    // program started itself; dialog() is null when it cannot be reached.
    explicit PatcherDriver(HWND dialog);
    // The main dialog of a copy of the program other than the process `except`, once one is
    // shown; null when none comes within `patience`.
    static HWND waitForOtherMainDialog(DWORD except, std::chrono::milliseconds patience);
    // Ends the program if a test left it running.
    ~PatcherDriver();
    PatcherDriver(const PatcherDriver&) = delete;
    PatcherDriver& operator=(const PatcherDriver&) = delete;

    // The main dialog; null when it did not appear.
    HWND dialog() const { return dialog_; }
    DWORD processId() const { return process_.dwProcessId; }
    // The program's command line and working folder, read from its process.
    std::string commandLine() const;
    std::string workingFolder() const;
    HWND control(int id) const { return GetDlgItem(dialog_, id); }
    // The slider, which has no identifier.
    HWND slider() const;

    // The left button pressed and released at the middle of a control.
    void click(int id) { clickWindow(control(id)); }
    void clickWindow(HWND window) const;
    // The slider's thumb pressed, moved `distance` pixels to the right (in steps) and released.
    void dragSliderThumb(int distance) const;
    // A key pressed and released on a control.
    void sendKey(HWND window, UINT virtualKey) const;
    // A key pressed and released on whatever has the keyboard focus in the program.
    void postKey(UINT virtualKey) const;
    // Clicks an edit, empties it with End and Backspace, and types `text`.
    void typeInto(int id, const std::string& text) const;

    // A window's text in UTF-8, as the window holds it.
    std::string text(HWND window) const;
    std::string text(int id) const { return text(control(id)); }
    bool isChecked(int id) const;
    int sliderPosition() const;
    // A window's rectangle in the main dialog's client area.
    RECT placeInDialog(HWND window) const;

    // WM_DPICHANGED as the system sends it when the dialog moves to a screen of `dpi`, with
    // the rectangle it suggests for the dialog there, in screen coordinates.
    void announceDpiChange(int dpi, const RECT& suggested) const;

    // Clicks Patch and answers each message box with OK, or a question with `answer` (IDYES or
    // IDNO), until the job has ended or the program has; returns the boxes' texts in order (and
    // a note in place of a box that never came).
    std::vector<std::string> patch(int answer = IDNO);

    // The open About box, or null; waiting for it to appear or to close, false on time-out.
    HWND aboutBox() const;
    HWND waitForAboutBox() const;
    bool waitUntilAboutBoxCloses() const;
    // The same for any dialog that the main dialog owns, the About box or a message box,
    // whatever its title: in another language the About box has another.
    HWND waitForOwnedDialog() const;
    bool waitUntilOwnedDialogsClose() const;

    // The close box of a window: the system command that clicking it sends.
    void clickCloseBox(HWND window) const;
    // Waits for the program to end: its exit code, or -1 when it does not end in time.
    int waitForExit();

    // A 24-bit BMP of the main dialog as it is on screen, caption and frame included.
    bool saveScreenshot(const std::string& path) const;

private:
    // A dialog of the program with that title and owner, visible or not yet shown.
    HWND findDialog(const char* title, HWND owner, bool mustBeVisible = true) const;
    HWND messageBox(bool mustBeVisible = true) const {
        return findDialog("Kesmora Patcher", dialog_, mustBeVisible);
    }
    // After a message box has closed: the job's next box, or null once the job has ended.
    HWND nextMessageBox() const;

    PROCESS_INFORMATION process_{};
    HWND dialog_ = nullptr;
};
