// The entry point: the main dialog, its slider and defaults, and the message loop.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "files/dll_search_windows.h"
#include "ui/control_ids.h"
#include "ui/main_dialog.h"
#include "ui/slider_placement.h"
#include "ui/win32/dialog_shell.h"
#include "ui/win32/window_system_win32.h"
#include "ui/world_map_slider.h"

HINSTANCE g_hInstance = nullptr;

namespace {

// Without IsDialogMessage: keys go to the focused control, and F1 through the accelerators.
void runMessageLoop(HWND dialog, HACCEL accelerators) {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (TranslateAcceleratorA(dialog, accelerators, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// comctl32's InitCommonControls, which registers the trackbar's class. comctl32 is not one of the
// KnownDLLs, so an import of it would be looked for in the program's folder first: it is loaded
// here, from System32, and stays loaded for the trackbar's sake.
void initCommonControls() {
    using InitCommonControlsFunction = void(WINAPI*)();
    const HMODULE comctl32 = loadSystemLibrary(L"comctl32.dll");
    if (!comctl32) return;
    const auto init = reinterpret_cast<InitCommonControlsFunction>(
        reinterpret_cast<void*>(GetProcAddress(comctl32, "InitCommonControls")));
    if (init) init();
}

// The world-map slider: a horizontal trackbar without an identifier, made disabled inside
// `parent` at the given client-area pixels, with the range minimum to maximum and a page size
// of kSliderPageSize. It gets the keyboard focus.
HWND createTrackbar(HWND parent, int x, int y, int width, int height, WORD minimum, WORD maximum) {
    initCommonControls();
    HWND trackbar =
        CreateWindowExA(0, TRACKBAR_CLASSA, "Trackbar Control", WS_CHILD | WS_VISIBLE | WS_DISABLED,
                        x, y, width, height, parent, nullptr, g_hInstance, nullptr);
    SendMessageA(trackbar, TBM_SETRANGE, TRUE, MAKELPARAM(minimum, maximum));
    SendMessageA(trackbar, TBM_SETPAGESIZE, 0, kSliderPageSize);
    SetFocus(trackbar);
    return trackbar;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    g_hInstance = instance;
    windowSystem::useProgram(instance, aboutDialogProc);
    declareDpiAwareness();
    HWND dialog =
        CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_MAIN), nullptr, mainDialogProc, 0);
    // Without its window the program could never be quit: end at once. A missing slider or
    // accelerator table only costs the world-map slider or F1.
    if (!dialog) return 0;
    g_hDialog = dialog;
    // Made at its place in the dialog at 96 DPI, then moved to its place at the dialog's DPI.
    HWND trackbar = createTrackbar(dialog, kSliderPlaceAt96Dpi.x, kSliderPlaceAt96Dpi.y,
                                   kSliderPlaceAt96Dpi.width, kSliderPlaceAt96Dpi.height,
                                   kSliderMinimum, kSliderMaximum);
    keepOutOfDialogRelayout(trackbar);
    g_hTrackbar = trackbar;
    placeWorldMapSlider();
    setDefaultSelections();
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ShowWindow(dialog, showCommand);
    runMessageLoop(dialog, accelerators);
    return 0;
}
