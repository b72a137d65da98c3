// The entry point: the main dialog, its slider and defaults, and the message loop.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "files/dll_search_windows.h"
#include "lang/language_choice.h"
#include "lang/translation.h"
#include "ui/control_ids.h"
#include "ui/main_dialog.h"
#include "ui/slider_placement.h"
#include "ui/win32/dialog_shell.h"
#include "ui/win32/window_system_win32.h"
#include "ui/world_map_slider.h"

HINSTANCE g_hInstance = nullptr;

namespace {

// No IsDialogMessage: keys go to the focused control, and F1 through the accelerators.
void runMessageLoop(HWND dialog, HACCEL accelerators) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorA(dialog, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// Calls comctl32's InitCommonControls, which registers the trackbar class. comctl32 is not a
// KnownDLL, so an import would be searched in the program's folder first; load it from
// System32 instead, and keep it loaded for the trackbar.
void initCommonControls() {
    using InitCommonControlsFunction = void(WINAPI*)();
    const HMODULE comctl32 = loadSystemLibrary(L"comctl32.dll");
    if (!comctl32) return;
    const auto init = reinterpret_cast<InitCommonControlsFunction>(
        reinterpret_cast<void*>(GetProcAddress(comctl32, "InitCommonControls")));
    if (init) init();
}

// Creates the world-map slider: a disabled horizontal trackbar with no identifier, at its
// 96-DPI place in `parent`, over the slider's range, page size kSliderPageSize. It takes the
// keyboard focus.
HWND createTrackbar(HWND parent) {
    initCommonControls();
    const PixelRect& place = kSliderPlaceAt96Dpi;
    HWND trackbar = CreateWindowExA(
        0, TRACKBAR_CLASSA, "Trackbar Control", WS_CHILD | WS_VISIBLE | WS_DISABLED, place.x,
        place.y, place.width, place.height, parent, nullptr, g_hInstance, nullptr);
    SendMessageA(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(kSliderMinimum, kSliderMaximum));
    SendMessageA(trackbar, TBM_SETPAGESIZE, 0, kSliderPageSize);
    SetFocus(trackbar);
    return trackbar;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    g_hInstance = instance;
    windowSystem::useProgram(instance, aboutDialogProc);
    declareDpiAwareness();
    // The player's language: LANGUAGE's list, then the user's preferred UI languages.
    useLanguage(chooseLanguage(systemPreferredLanguages(), builtInLanguages()));
    // Wide, so that its controls keep a translation's characters in any code page.
    HWND dialog =
        CreateDialogParamW(nullptr, MAKEINTRESOURCEW(IDD_MAIN), nullptr, mainDialogProc, 0);
    // Without the dialog the program could never be quit, so end at once. A missing slider
    // or accelerator table only costs the slider or F1.
    if (!dialog) return 0;
    g_hDialog = dialog;
    // Created at its 96-DPI place, then moved to its place at the dialog's DPI.
    HWND trackbar = createTrackbar(dialog);
    keepOutOfDialogRelayout(trackbar);
    g_hTrackbar = trackbar;
    placeWorldMapSlider();
    setDefaultSelections();
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ShowWindow(dialog, showCommand);
    runMessageLoop(dialog, accelerators);
    return 0;
}
