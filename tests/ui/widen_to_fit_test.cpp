// widenToFitText on the main dialog made from KesmoraPatcher.exe's own template, with the
// dialog's font: a label too long for its control widens it, and the dialog where the control
// would reach past its margin; a label that fits changes nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "ui/control_ids.h"
#include "ui/window_system.h"

namespace {

INT_PTR CALLBACK doNothing(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

RECT placeIn(HWND dialog, HWND control) {
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// The text's width in the control's font, "&" prefixes taken out.
int textWidth(HWND control) {
    wchar_t text[256];
    const int length = GetWindowTextW(control, text, 256);
    HDC context = GetDC(control);
    const HGDIOBJ previous =
        SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT extent{0, 0, 0, 0};
    DrawTextW(context, text, length, &extent, DT_CALCRECT | DT_SINGLELINE);
    SelectObject(context, previous);
    ReleaseDC(control, context);
    return extent.right;
}

class WidenToFitTest : public ::testing::Test {
protected:
    void SetUp() override {
        module = LoadLibraryExA(KESMORA_PATCHER_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module, nullptr);
        dialog = CreateDialogParamW(module, MAKEINTRESOURCEW(IDD_MAIN), nullptr, doNothing, 0);
        ASSERT_NE(dialog, nullptr);
    }
    void TearDown() override {
        if (dialog) DestroyWindow(dialog);
        if (module) FreeLibrary(module);
    }

    int clientWidth() const {
        RECT client;
        GetClientRect(dialog, &client);
        return client.right;
    }

    HMODULE module = nullptr;
    HWND dialog = nullptr;
};

TEST_F(WidenToFitTest, ALabelThatFitsChangesNothing) {
    const RECT before = placeIn(dialog, GetDlgItem(dialog, IDC_PATCH));
    const int width = clientWidth();
    windowSystem::setControlText(dialog, IDC_PATCH, "&Los");
    windowSystem::widenToFitText(dialog, IDC_PATCH);
    const RECT after = placeIn(dialog, GetDlgItem(dialog, IDC_PATCH));
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(clientWidth(), width);
}

// A check box (its box besides the text), a push button and a group box at the dialog's right.
TEST_F(WidenToFitTest, ALongLabelWidensItsControlAndTheDialog) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {
        {IDC_SLOW_WORLD_MAP, "Weltkarte verlangsamen, bitte recht langsam"},
        {IDC_QUIT,
         "&Beenden und schlie\xC3\x9F"
         "en"},
        {IDC_VERSION_GROUP, "\xE7\x89\x88\xE6\x9C\xAC Version der Ausgabe des Spiels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HWND control = GetDlgItem(dialog, c.id);
        const RECT before = placeIn(dialog, control);
        const int width = clientWidth();
        windowSystem::setControlText(dialog, c.id, c.text);
        windowSystem::widenToFitText(dialog, c.id);
        const RECT after = placeIn(dialog, control);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        EXPECT_GT(after.right - after.left, textWidth(control));
        EXPECT_GT(after.right, before.right);
        // The dialog's margin of 7 dialog units stays right of the control.
        RECT margin{0, 0, 7, 0};
        MapDialogRect(dialog, &margin);
        EXPECT_GE(clientWidth(), std::max(width, static_cast<int>(after.right + margin.right)));
    }
}

}  // namespace
