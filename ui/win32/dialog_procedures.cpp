// Dialog procedures of the main dialog and the About box. They unpack window messages and
// hand them on; the work is in ui/main_dialog.cpp.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

#include "ui/control_ids.h"
#include "ui/control_labels.h"
#include "ui/main_dialog.h"
#include "ui/slider_placement.h"
#include "ui/translated_labels.h"
#include "ui/win32/dialog_shell.h"
#include "ui/world_map_slider.h"

static_assert(ui::kOkButtonId == IDOK, "the About box's OK button is the system's");
static_assert(kScrollLineUp == TB_LINEUP && kScrollLineDown == TB_LINEDOWN &&
                  kScrollPageUp == TB_PAGEUP && kScrollPageDown == TB_PAGEDOWN &&
                  kScrollThumbPosition == TB_THUMBPOSITION && kScrollThumbTrack == TB_THUMBTRACK,
              "the slider's scroll codes are the trackbar's");

namespace {

// Posted by the main dialog to itself on WM_DPICHANGED. The dialog manager applies the new
// font and layout only after the dialog procedure returns, so the slider is placed when this
// message arrives.
constexpr UINT kPlaceSliderMessage = WM_APP + 1;

void setIcons(HWND window) {
    const auto icon =
        reinterpret_cast<LPARAM>(LoadIconA(g_hInstance, MAKEINTRESOURCEA(IDI_APP_ICON)));
    SendMessageA(window, WM_SETICON, ICON_BIG, icon);
    SendMessageA(window, WM_SETICON, ICON_SMALL, icon);
}

void takeSuggestedRectangle(HWND window, LPARAM suggestion) {
    const RECT& place = *reinterpret_cast<const RECT*>(suggestion);
    SetWindowPos(window, nullptr, place.left, place.top, place.right - place.left,
                 place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

INT_PTR CALLBACK mainDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            setIcons(window);
            showMainDialogLabels(window);
            return TRUE;
        case WM_CLOSE:
            // The window stays; the process ends when the message loop does.
            quitProgram();
            return TRUE;
        case WM_COMMAND:
            // Any notification from a control counts as its command.
            onMainDialogCommand(LOWORD(wParam));
            return TRUE;
        case WM_HSCROLL:
            // The slider is the dialog's only source of horizontal scrolling.
            onWorldMapScroll(LOWORD(wParam));
            return TRUE;
        case WM_DPICHANGED:
            takeSuggestedRectangle(window, lParam);
            PostMessageA(window, kPlaceSliderMessage, 0, 0);
            // Not handled, so the dialog manager rescales the dialog.
            return FALSE;
        case kPlaceSliderMessage:
            placeWorldMapSlider();
            // The new font may need other widths for translated labels.
            showMainDialogLabels(window);
            return TRUE;
    }
    return FALSE;
}

INT_PTR CALLBACK aboutDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            showAboutBoxTexts(window);
            setIcons(window);
            return TRUE;
        case WM_CLOSE:
            EndDialog(window, 0);
            return FALSE;
        case WM_COMMAND:
            // OK and Enter end the box; Escape's cancel command does not.
            if (LOWORD(wParam) == IDOK) EndDialog(window, 0);
            return FALSE;
    }
    return FALSE;
}
