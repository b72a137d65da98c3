#include "patcher_driver.h"

// After windows.h, which it needs.
#include <commctrl.h>
#include <winternl.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace {

// Long enough for a loaded machine; a healthy run needs a fraction of it.
constexpr auto kPatience = std::chrono::seconds(30);
constexpr auto kPollInterval = std::chrono::milliseconds(10);
// Limits how long one sent message can hold up the test when the program does not reply.
constexpr UINT kReplyTimeoutMs = 10000;
// The identifier under which patch() looks up the control that holds a message box's text.
constexpr int kMessageBoxTextId = 0xFFFF;

// Polls `ready` until it gives a non-null value or patience runs out.
template <typename Check>
auto waitFor(Check ready, std::chrono::milliseconds patience = kPatience) -> decltype(ready()) {
    // The steady clock keeps the limit right even if the system's time is set meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Checked before the deadline, so `ready` is called at least once even with no patience,
        // and once more after the sleep that crosses the deadline.
        if (auto result = ready()) return result;
        // The empty value of whatever `ready` returns: a null window or false.
        if (std::chrono::steady_clock::now() > deadline) return {};
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Returns once the window's procedure has handled the message or the time limit has passed. The
// result starts at 0, so callers get a defined value when no reply was stored.
LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, kReplyTimeoutMs, &result);
    return static_cast<LRESULT>(result);
}

// Packs a key message's lParam: a repeat count of 1 in the low word, the scan code from bit 16,
// and for a release bits 30 (the key was down) and 31 (it goes up). With scan code 1, a press
// gives 0x00010001 and a release 0xC0010001.
LPARAM keyData(UINT virtualKey, bool release) {
    const LPARAM scanCode = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
    return 1 | scanCode << 16 | (release ? (LPARAM{1} << 30 | LPARAM{1} << 31) : 0);
}

// The middle of a window's client area, as mouse messages carry it.
LPARAM middleOf(HWND window) {
    RECT area;
    GetClientRect(window, &area);
    // A client rectangle starts at 0,0, so right and bottom are its size: 75 by 23 gives the point
    // 37,11.
    return MAKELPARAM(area.right / 2, area.bottom / 2);
}

struct WindowSearch {
    DWORD processId;  // 0: any other than `except`
    DWORD except;
    HWND owner;
    const char* title;  // nullptr: any
    bool mustBeVisible;
    HWND found;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM data) {
    WindowSearch& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    char className[16] = {};
    char title[64] = {};
    GetClassNameA(window, className, sizeof className);
    GetWindowTextA(window, title, sizeof title);
    const bool process =
        search.processId ? processId == search.processId : processId != search.except;
    if (process && (IsWindowVisible(window) || !search.mustBeVisible) &&
        GetWindow(window, GW_OWNER) == search.owner && std::string(className) == "#32770" &&
        (!search.title || std::string(title) == search.title)) {
        search.found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

std::wstring wideOf(const std::string& utf8) {
    // The conversion call rejects a length of 0, so empty text is answered here.
    if (utf8.empty()) return std::wstring();
    const int size = static_cast<int>(utf8.size());
    // The first call only measures, the second fills. The length is passed explicitly, so no
    // terminator is counted: the two bytes C3 84 become a string of one unit.
    std::wstring text(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, &text[0], static_cast<int>(text.size()));
    return text;
}

std::string utf8Of(const std::wstring& text) {
    if (text.empty()) return std::string();
    const int size = static_cast<int>(text.size());
    // For UTF-8 the last two arguments must be null, or the call fails.
    std::string utf8(static_cast<std::size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), size,
                                                                  nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &utf8[0], static_cast<int>(utf8.size()),
                        nullptr, nullptr);
    return utf8;
}

PatcherDriver::PatcherDriver(const std::string& program, const std::string& folder,
                             const std::string& arguments) {
    // The quotes keep a path with spaces one word. `arguments` is appended as it stands, so
    // callers quote its words themselves.
    std::wstring commandLine = L"\"" + wideOf(program) + L"\"";
    if (!arguments.empty()) commandLine += L" " + wideOf(arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    // CreateProcessW may write to its command line, so it gets the string's own buffer and not a
    // constant.
    if (!CreateProcessW(wideOf(program).c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0,
                        nullptr, wideOf(folder).c_str(), &startup, &process_)) {
        // Leaves no handle behind, which is how the destructor knows that there is nothing to end
        // or close.
        process_ = PROCESS_INFORMATION{};
        return;
    }
    // If no dialog comes in time, this is null but the process handle stays, so the destructor
    // still ends the program.
    dialog_ = waitFor([this] { return findDialog("Kesmora Patcher", nullptr); });
}

PatcherDriver::PatcherDriver(HWND dialog) {
    DWORD processId = 0;
    const DWORD threadId = dialog ? GetWindowThreadProcessId(dialog, &processId) : 0;
    // Full access, because this handle later serves to allocate, read and write memory in the
    // program and to terminate it.
    HANDLE process = processId ? OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId) : nullptr;
    // The dialog is stored only after its process could be opened, so a non-null dialog() means
    // that there is a process handle too.
    if (!process) return;
    process_.hProcess = process;
    process_.dwProcessId = processId;
    process_.dwThreadId = threadId;
    dialog_ = dialog;
}

HWND PatcherDriver::waitForOtherMainDialog(DWORD except, std::chrono::milliseconds patience) {
    return waitFor(
        [except] {
            // Process id 0 makes matchWindow accept any process but `except`. The null owner
            // leaves out message boxes owned by a main dialog.
            WindowSearch search{0, except, nullptr, "Kesmora Patcher", true, nullptr};
            EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
            return search.found;
        },
        patience);
}

namespace {

// RTL_USER_PROCESS_PARAMETERS of a 64-bit process, as far as it is read here.
struct ProcessParameters {
    // Places the first string at offset 0x38. With 16 bytes for each UNICODE_STRING and 8 for the
    // handle, dllPath falls at 0x50, imagePathName at 0x60 and commandLine at 0x70; inserting or
    // resizing a member would shift all that follow.
    BYTE reserved[0x38];
    UNICODE_STRING currentDirectory;
    HANDLE currentDirectoryHandle;
    UNICODE_STRING dllPath;
    UNICODE_STRING imagePathName;
    UNICODE_STRING commandLine;
};

using QueryProcess = NTSTATUS(NTAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);

// One of the process's parameters, read from its memory: Wine does not answer the query for
// the command line.
std::string processText(HANDLE process, UNICODE_STRING ProcessParameters::*field) {
    const auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    ULONG size = 0;
    if (!query || query(process, ProcessBasicInformation, &basic, sizeof basic, &size) != 0) {
        return "(no process information)";
    }
    PEB peb{};
    ProcessParameters parameters{};
    SIZE_T got = 0;
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, &got) ||
        !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, &got)) {
        return "(the process's memory cannot be read)";
    }
    const UNICODE_STRING& text = parameters.*field;
    std::wstring wide(text.Length / sizeof(wchar_t), L'\0');
    if (!wide.empty() && !ReadProcessMemory(process, text.Buffer, &wide[0], text.Length, &got)) {
        return "(the process's memory cannot be read)";
    }
    return utf8Of(wide);
}

}  // namespace

std::string PatcherDriver::commandLine() const {
    return processText(process_.hProcess, &ProcessParameters::commandLine);
}

std::string PatcherDriver::workingFolder() const {
    return processText(process_.hProcess, &ProcessParameters::currentDirectory);
}

PatcherDriver::~PatcherDriver() {
    if (!process_.hProcess) return;
    // A wait of 0 only asks whether the program still runs; one that has ended is not terminated.
    if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        // Termination only begins with the call above. Waiting for the end ensures that the
        // program no longer holds its files when a test removes its folder.
        WaitForSingleObject(process_.hProcess, INFINITE);
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
}

HWND PatcherDriver::findDialog(const char* title, HWND owner, bool mustBeVisible) const {
    WindowSearch search{process_.dwProcessId, 0, owner, title, mustBeVisible, nullptr};
    EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND PatcherDriver::slider() const {
    return FindWindowExA(dialog_, nullptr, TRACKBAR_CLASSA, nullptr);
}

// Both messages are sent, so this returns only after the click's handler does. A click that opens
// a modal box would hold it until the time limit, which is why patch() posts its click.
void PatcherDriver::clickWindow(HWND window) const {
    const LPARAM middle = middleOf(window);
    send(window, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    send(window, WM_LBUTTONUP, 0, middle);
}

void PatcherDriver::dragSliderThumb(int distance) const {
    HWND trackbar = slider();
    // The thumb's place is the control's to say; it writes it into the program's memory.
    void* remote =
        VirtualAllocEx(process_.hProcess, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    // Zeroed, so a failed read leaves a defined rectangle.
    RECT thumb{};
    send(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(remote));
    // Must come after the reply, when the control has filled the rectangle, and before the memory
    // is freed.
    ReadProcessMemory(process_.hProcess, remote, &thumb, sizeof thumb, nullptr);
    VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);

    const int x = (thumb.left + thumb.right) / 2;
    const int y = (thumb.top + thumb.bottom) / 2;
    send(trackbar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    const int steps = 4;
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on `distance`: 10 pixels go
        // by 2, 5, 7 and 10.
        send(trackbar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + distance * step / steps, y));
    }
    send(trackbar, WM_LBUTTONUP, 0, MAKELPARAM(x + distance, y));
}

// Sent keys bypass the message loop, so they produce no WM_CHAR; typeInto() sends its characters
// itself.
void PatcherDriver::sendKey(HWND window, UINT virtualKey) const {
    send(window, WM_KEYDOWN, virtualKey, keyData(virtualKey, false));
    send(window, WM_KEYUP, virtualKey, keyData(virtualKey, true));
}

void PatcherDriver::postKey(UINT virtualKey) const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(process_.dwThreadId, &info);
    // The focus may lie in a message box or the About box, whose loop then takes the key. Without
    // a focus or an active window, as when the query fails, the main dialog gets it.
    HWND target = info.hwndFocus ? info.hwndFocus : info.hwndActive ? info.hwndActive : dialog_;
    PostMessageA(target, WM_KEYDOWN, virtualKey, keyData(virtualKey, false));
    PostMessageA(target, WM_KEYUP, virtualKey, keyData(virtualKey, true));
}

void PatcherDriver::typeInto(int id, const std::string& text) const {
    HWND edit = control(id);
    clickWindow(edit);
    sendKey(edit, VK_END);
    // Counts UTF-8 bytes, which are never fewer than the characters: a two-byte letter gets two
    // Backspaces, and the spare one finds nothing to delete.
    for (std::size_t left = this->text(edit).size(); left > 0; --left) {
        send(edit, WM_CHAR, VK_BACK, keyData(VK_BACK, false));
    }
    // Unsigned, so that a byte from 0x80 up is not sign-extended in the message's WPARAM.
    for (unsigned char c : text)
        send(edit, WM_CHAR, c, 1);
}

std::string PatcherDriver::text(HWND window) const {
    wchar_t buffer[1024] = {};
    DWORD_PTR ignored;
    // The system carries WM_GETTEXT's buffer between processes, so a local one will do. The size
    // is in characters and includes the terminator: at most 1023 arrive, and no reply leaves the
    // text empty.
    SendMessageTimeoutW(window, WM_GETTEXT, sizeof buffer / sizeof buffer[0],
                        reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL, kReplyTimeoutMs, &ignored);
    return utf8Of(buffer);
}

bool PatcherDriver::isChecked(int id) const {
    return send(control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

int PatcherDriver::sliderPosition() const {
    return static_cast<int>(send(slider(), TBM_GETPOS, 0, 0));
}

RECT PatcherDriver::placeInDialog(HWND window) const {
    RECT place{};
    GetWindowRect(window, &place);
    // From screen coordinates, which a null window stands for; the rectangle is converted as two
    // points.
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

void PatcherDriver::announceDpiChange(int dpi, const RECT& suggested) const {
    // The rectangle goes into the program's memory: Wine hands this message's pointer on to
    // another process as it is.
    void* remote =
        VirtualAllocEx(process_.hProcess, nullptr, sizeof(RECT), MEM_COMMIT, PAGE_READWRITE);
    WriteProcessMemory(process_.hProcess, remote, &suggested, sizeof suggested, nullptr);
    send(dialog_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
    // Freed after the send, because the program reads the rectangle while it handles the message.
    VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);
}

HWND PatcherDriver::nextMessageBox() const {
    // The program answers a sent message only from a message loop: the main loop once the job
    // has ended, or the loop of the job's next message box, which is made before its loop runs.
    const bool answered = waitFor([this] {
        // A program that has ended, as after starting itself again, shows no more boxes.
        if (!IsWindow(dialog_)) return true;
        DWORD_PTR ignored;
        // WM_NULL does nothing in the window. Only whether it was answered counts, so the call's
        // own return value is tested and the reply ignored.
        return SendMessageTimeoutA(dialog_, WM_NULL, 0, 0, SMTO_NORMAL, kReplyTimeoutMs,
                                   &ignored) != 0;
    });
    // Hidden boxes count here: the next box may exist but not be shown yet. If there is none at
    // all, the job has ended.
    if (!answered || !messageBox(false)) return nullptr;
    return waitFor([this] { return messageBox(); });
}

std::vector<std::string> PatcherDriver::patch(int answer) {
    std::vector<std::string> texts;
    // Posted: the job runs inside the click, and only returns once its boxes are answered.
    HWND button = control(1001);
    const LPARAM middle = middleOf(button);
    PostMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    PostMessageA(button, WM_LBUTTONUP, 0, middle);

    // Every job ends with at least one message: its success or its failure.
    HWND box = waitFor([this] { return messageBox(); });
    if (!box) texts.push_back("(no message box appeared)");
    while (box) {
        // Read before the click, which destroys the box and its text.
        texts.push_back(text(GetDlgItem(box, kMessageBoxTextId)));
        HWND ok = GetDlgItem(box, IDOK);
        // A question has no OK button, so there `answer` names the button to click.
        clickWindow(ok ? ok : GetDlgItem(box, answer));
        // The box must be gone before the next search, which would otherwise find this same one
        // again.
        if (!waitFor([box] { return !IsWindow(box); })) {
            texts.push_back("(the message box did not close)");
            break;
        }
        box = nextMessageBox();
    }
    return texts;
}

HWND PatcherDriver::aboutBox() const {
    return findDialog("About Kesmora Patcher", dialog_);
}

HWND PatcherDriver::waitForAboutBox() const {
    return waitFor([this] { return aboutBox(); });
}

bool PatcherDriver::waitUntilAboutBoxCloses() const {
    // Gone, not just hidden: until its loop has ended the box still takes the keys.
    return waitFor(
        [this] { return findDialog("About Kesmora Patcher", dialog_, false) == nullptr; });
}

HWND PatcherDriver::waitForOwnedDialog() const {
    return waitFor([this] { return findDialog(nullptr, dialog_); });
}

bool PatcherDriver::waitUntilOwnedDialogsClose() const {
    return waitFor([this] { return findDialog(nullptr, dialog_, false) == nullptr; });
}

// Posted, so it returns before the window has closed; callers wait for the effect.
void PatcherDriver::clickCloseBox(HWND window) const {
    PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

int PatcherDriver::waitForExit() {
    const DWORD patienceMs = static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(kPatience).count());
    // The handle stays open either way, for the exit code below and for the destructor.
    if (WaitForSingleObject(process_.hProcess, patienceMs) != WAIT_OBJECT_0) return -1;
    DWORD exitCode = 0;
    GetExitCodeProcess(process_.hProcess, &exitCode);
    return static_cast<int>(exitCode);
}

namespace {

// The screen's pixels in `area`, bottom row first, each row padded to 4 bytes.
std::vector<char> capture(const RECT& area, BITMAPINFOHEADER& header) {
    header = BITMAPINFOHEADER{};
    header.biSize = sizeof header;
    header.biWidth = area.right - area.left;
    // A positive height asks for the bottom row first, the order in which the BMP file stores it.
    header.biHeight = area.bottom - area.top;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Rounds up to a multiple of 4: a width of 101 needs 303 bytes and gets 304.
    const int stride = (header.biWidth * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<std::size_t>(stride) * header.biHeight);

    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, header.biWidth, header.biHeight);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, header.biWidth, header.biHeight, screen, area.left, area.top, SRCCOPY);
    // GetDIBits needs a bitmap that is not selected into a device context, so the old one goes
    // back first.
    SelectObject(memory, previous);
    // At 24 bits there is no colour table, so the bare header can stand in for a BITMAPINFO.
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(header.biHeight), pixels.data(),
              reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace

bool PatcherDriver::saveScreenshot(const std::string& path) const {
    // Screen coordinates of the whole window. The pixels come from the screen, so a window lying
    // over the dialog would show in the picture.
    RECT area;
    if (!GetWindowRect(dialog_, &area)) return false;
    RedrawWindow(dialog_, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // The program paints on its own thread; take the picture once two in a row agree.
    BITMAPINFOHEADER header;
    std::vector<char> pixels = capture(area, header);
    // Tries for about 5 seconds; if the picture never settles, the latest one is saved.
    for (int attempt = 0; attempt < 50; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::vector<char> again = capture(area, header);
        if (again == pixels) break;
        pixels.swap(again);
    }
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    // The pixels follow both headers directly: 14 + 40 = 54 bytes in.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels.size());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&header), sizeof header);
    out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
    // False when the file could not be opened or a write failed, since the stream keeps its error
    // state.
    return static_cast<bool>(out);
}
