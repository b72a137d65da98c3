// DPI awareness, declared at run time since the program has no manifest, and the system's
// DPI calls. Functions newer than Windows 7 are looked up, so the program still starts there.
#include <windows.h>
// After windows.h, which it needs.
#include <shellscalingapi.h>

#include "files/dll_search_windows.h"
#include "ui/win32/window_system_win32.h"

namespace {

template <typename Function>
Function lookUp(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

HMODULE user32() {
    return GetModuleHandleW(L"user32.dll");
}

}  // namespace

void declareDpiAwareness() {
    // Windows 10 1703 and later: per monitor v2, under which the dialog manager rescales
    // dialogs, message boxes included, on a screen of another DPI.
    using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    if (const auto setContext = lookUp<SetContext>(user32(), "SetProcessDpiAwarenessContext")) {
        // Access denied means the player's compatibility settings already declared it.
        if (setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
            GetLastError() == ERROR_ACCESS_DENIED) {
            return;
        }
    }
    // Windows 8.1, and Windows 10 before 1703, which has the call above but not v2.
    using SetAwareness = HRESULT(WINAPI*)(PROCESS_DPI_AWARENESS);
    if (const auto setAwareness =
            lookUp<SetAwareness>(loadSystemLibrary(L"shcore.dll"), "SetProcessDpiAwareness")) {
        setAwareness(PROCESS_PER_MONITOR_DPI_AWARE);
        return;
    }
    // Vista and 7: one DPI for every screen.
    SetProcessDPIAware();
}

void keepOutOfDialogRelayout(HWND control) {
    using SetBehavior = BOOL(WINAPI*)(HWND, DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS,
                                      DIALOG_CONTROL_DPI_CHANGE_BEHAVIORS);
    if (const auto setBehavior = lookUp<SetBehavior>(user32(), "SetDialogControlDpiChangeBehavior"))
        setBehavior(control, DCDC_DISABLE_RELAYOUT, DCDC_DISABLE_RELAYOUT);
}

int windowDpi(HWND window) {
    // Windows 10 1607 and later: the DPI of the window's screen.
    using GetDpi = UINT(WINAPI*)(HWND);
    if (const auto getDpi = lookUp<GetDpi>(user32(), "GetDpiForWindow")) {
        if (const UINT dpi = getDpi(window)) return static_cast<int>(dpi);
    }
    // Earlier: the system's DPI, one for every screen.
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}
