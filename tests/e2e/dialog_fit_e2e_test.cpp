// Every control of KesmoraPatcher.exe's main dialog and About box has room for its text, on a
// screen of the DPI that KESMORA_DPI names, under Wine. Each text is the one on screen, measured
// inside the program with the control's own font, so a run in another language measures that
// language's texts. The room is the control's client area less what the control draws there
// itself, as each kind of control below says.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "patcher_driver.h"
#include "support/edit_fixture.h"
#include "support/test_files.h"
#include "text_meter.h"
#include "ui/control_ids.h"
#include "wine_display.h"
#include "wine_paths.h"

namespace {

using testing_support::EditFixture;
using testing_support::TempDir;

// The slider's largest position, where the world map's value is longest.
constexpr int kSliderMaximum = 10000;
// The custom section's radio button shows its glyph only: the edit beside it is its label, and
// the text it holds is not meant to be seen.
constexpr int kGlyphOnlyControls[] = {IDC_CUSTOM_VERSION};

enum class Dialog { Main, About };

// Texts of today's English dialogs that pass their room under Wine, by at most this many
// pixels, while the English layout stays as it is; a translated dialog has no such allowance. The
// check box's label shows whole, as Wine's buttons draw Tahoma about 6% narrower than
// GetTextExtentPoint32W measures it; the About text's first line loses its last letter, as edits
// draw it as measured.
struct KnownOverflow {
    Dialog dialog;
    int id;
    int dpi;
    long pixels;
};
constexpr KnownOverflow kKnownOverflows[] = {
    {Dialog::Main, IDC_SLOW_WORLD_MAP, 120, 5},
    {Dialog::About, IDC_ABOUT_TEXT, 96, 4},
    {Dialog::About, IDC_ABOUT_TEXT, 120, 3},
};

int screenDpi() {
    const char* dpi = std::getenv("KESMORA_DPI");
    return dpi ? std::atoi(dpi) : 96;
}

// The language that the run's locale chooses (KESMORA_EXPECTED_LANGUAGE), or "" for English.
std::string expectedLanguage() {
    const char* language = std::getenv("KESMORA_EXPECTED_LANGUAGE");
    return language && std::string(language) != "en" ? language : "";
}

// How a control draws its text, as far as the room it leaves the text goes.
enum class Drawing {
    PushButton,  // push-like check boxes and radio buttons too
    CheckBox,    // radio buttons too
    GroupBox,
    Label,  // a static control that shows text
    Edit,
    NoText,  // the slider, and controls that draw themselves
};

std::wstring classOf(HWND control) {
    wchar_t name[64] = {};
    GetClassNameW(control, name, 64);
    return name;
}

LONG styleOf(HWND control) {
    return GetWindowLongW(control, GWL_STYLE);
}

Drawing drawingOf(HWND control) {
    const std::wstring name = classOf(control);
    const LONG style = styleOf(control);
    if (lstrcmpiW(name.c_str(), L"Button") == 0) {
        switch (style & BS_TYPEMASK) {
            case BS_GROUPBOX:
                return Drawing::GroupBox;
            case BS_PUSHBUTTON:
            case BS_DEFPUSHBUTTON:
                return Drawing::PushButton;
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX:
            case BS_3STATE:
            case BS_AUTO3STATE:
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON:
                return style & BS_PUSHLIKE ? Drawing::PushButton : Drawing::CheckBox;
        }
        return Drawing::NoText;
    }
    if (lstrcmpiW(name.c_str(), L"Static") == 0) {
        switch (style & SS_TYPEMASK) {
            case SS_LEFT:
            case SS_CENTER:
            case SS_RIGHT:
            case SS_SIMPLE:
            case SS_LEFTNOWORDWRAP:
                return Drawing::Label;
        }
        return Drawing::NoText;
    }
    if (lstrcmpiW(name.c_str(), L"Edit") == 0) return Drawing::Edit;
    return Drawing::NoText;
}

// DrawTextW's flags for the text as the control lays it out: one line, lines of its own, or
// lines wrapped at the control's width; the mnemonic's '&' hidden where the control hides it.
UINT formatOf(HWND control, Drawing drawing) {
    const LONG style = styleOf(control);
    switch (drawing) {
        case Drawing::PushButton:
        case Drawing::CheckBox:
            return style & BS_MULTILINE ? DT_WORDBREAK : DT_SINGLELINE;
        case Drawing::GroupBox:
            return DT_SINGLELINE;
        case Drawing::Label: {
            const UINT prefix = style & SS_NOPREFIX ? DT_NOPREFIX : 0;
            const LONG type = style & SS_TYPEMASK;
            const bool oneLine =
                style & SS_CENTERIMAGE || type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
            return prefix | DT_EXPANDTABS | (oneLine ? DT_SINGLELINE : DT_WORDBREAK);
        }
        case Drawing::Edit: {
            // An edit shows '&' as it is; one with lines of its own wraps them unless it scrolls.
            const UINT literal = DT_NOPREFIX | DT_EXPANDTABS;
            if (!(style & ES_MULTILINE)) return literal | DT_SINGLELINE;
            const bool scrolls = style & (ES_AUTOHSCROLL | WS_HSCROLL);
            return literal | (scrolls ? 0 : DT_WORDBREAK);
        }
        case Drawing::NoText:
            break;
    }
    return DT_SINGLELINE;
}

// The size of a check box's or radio button's glyph at `dpi`.
SIZE glyphSize(UINT dpi) {
    return {GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi),
            GetSystemMetricsForDpi(SM_CYMENUCHECK, dpi)};
}

// The glyph and the gap after it, half a '0' wide, before a check box's text begins.
int checkBoxTextStart(const TextProbe& font) {
    return glyphSize(font.dpi).cx + font.zeroWidth / 2;
}

// The room a control leaves its text in its client area `client`:
// - a push button draws its raised frame (SM_CXEDGE, SM_CYEDGE) on each side and, inside it,
//   the default button's black line or the focus rectangle, one pixel, on the left and right;
// - a check box draws its glyph and a gap on the left, and the focus rectangle, one pixel
//   around the text, on the right;
// - a group box's frame begins half a line down, and its caption keeps clear of the frame's
//   corners, 7 pixels at 96 DPI, on each side;
// - an edit keeps its margins; its border and scroll bar lie outside its client area;
// - a label draws nothing but its text.
SIZE roomFor(Drawing drawing, const RECT& client, const TextProbe& font) {
    const UINT dpi = font.dpi;
    SIZE room{client.right - client.left, client.bottom - client.top};
    switch (drawing) {
        case Drawing::PushButton:
            room.cx -= 2 * (GetSystemMetricsForDpi(SM_CXEDGE, dpi) + 1);
            room.cy -= 2 * GetSystemMetricsForDpi(SM_CYEDGE, dpi);
            break;
        case Drawing::CheckBox:
            room.cx -= checkBoxTextStart(font) + 1;
            break;
        case Drawing::GroupBox:
            room.cx -= 2 * MulDiv(7, static_cast<int>(dpi), 96);
            break;
        case Drawing::Edit:
            room.cx -= font.leftMargin + font.rightMargin;
            break;
        case Drawing::Label:
        case Drawing::NoText:
            break;
    }
    return room;
}

// One control's text against its room, in pixels.
struct Fit {
    std::string control;
    SIZE room;
    // The text's width, and its height less the blank room above the first line's letters,
    // which a frame may cover.
    SIZE text;
    // How far the text may pass its room's width (see kKnownOverflows).
    long allowedOverflow;

    long spareWidth() const { return room.cx - text.cx; }
    long spareHeight() const { return room.cy - text.cy; }
};

long allowedOverflow(Dialog dialog, int id) {
    if (!expectedLanguage().empty()) return 0;
    for (const KnownOverflow& known : kKnownOverflows) {
        if (known.dialog == dialog && known.id == id && known.dpi == screenDpi())
            return known.pixels;
    }
    return 0;
}

// A control's text to name it by: its first line, and "..." where more lines follow.
std::string shortText(const std::wstring& text) {
    const std::size_t end = text.find_first_of(L"\r\n");
    return utf8Of(text.substr(0, end)) + (end == std::wstring::npos ? "" : "...");
}

std::ostream& operator<<(std::ostream& out, const Fit& fit) {
    return out << fit.control << ": text " << fit.text.cx << " x " << fit.text.cy << ", room "
               << fit.room.cx << " x " << fit.room.cy;
}

BOOL CALLBACK collectChild(HWND child, LPARAM data) {
    auto& children = *reinterpret_cast<std::vector<HWND>*>(data);
    children.push_back(child);
    return TRUE;
}

class DialogFitE2eTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        letWineDrawWindowFrames();
        setScreenDpi(static_cast<DWORD>(screenDpi()));
        folder = new TempDir;
        game = new EditFixture;
        std::filesystem::copy_file(KESMORA_PATCHER_EXE, folder->file("KesmoraPatcher.exe"));
        game->writeGame("US 1.02D", folder->path().u8string());
        driver =
            new PatcherDriver(folder->file("KesmoraPatcher.exe"), folder->path().u8string(), "");
        if (driver->dialog())
            meter = new TextMeter(driver->processId(), windowsPathOfUnix(TEXT_PROBE_DLL));
    }

    static void TearDownTestSuite() {
        delete meter;
        if (driver->dialog()) {
            driver->click(IDC_QUIT);
            EXPECT_EQ(driver->waitForExit(), 0);
        }
        delete driver;
        delete game;
        delete folder;
    }

    void SetUp() override {
        ASSERT_NE(driver->dialog(), nullptr) << "the main dialog did not appear";
        ASSERT_TRUE(meter && meter->loaded()) << "the text probe did not load in the program";
    }

    // Every visible control of `dialog` that shows text, measured against its room; a failure
    // for each that cannot be measured.
    static std::vector<Fit> fitsIn(HWND dialog, Dialog which) {
        std::vector<HWND> children;
        EnumChildWindows(dialog, collectChild, reinterpret_cast<LPARAM>(&children));
        std::vector<Fit> fits;
        for (HWND control : children) {
            const Drawing drawing = drawingOf(control);
            if (GetParent(control) != dialog || !IsWindowVisible(control) ||
                drawing == Drawing::NoText || isGlyphOnly(control)) {
                continue;
            }
            if (std::optional<Fit> fit = fitOf(control, drawing, which)) fits.push_back(*fit);
        }
        return fits;
    }

    static std::optional<Fit> fitOf(HWND control, Drawing drawing, Dialog which) {
        RECT client;
        GetClientRect(control, &client);
        // The font first, for the room; then the text, wrapped at the room's width if it wraps.
        const std::optional<TextProbe> font = meter->measure(control, DT_SINGLELINE);
        const UINT format = formatOf(control, drawing);
        const SIZE room = font ? roomFor(drawing, client, *font) : SIZE{};
        const std::optional<TextProbe> text =
            format & DT_SINGLELINE ? font : meter->measure(control, format, room.cx);
        if (!text) {
            ADD_FAILURE() << "control " << GetDlgCtrlID(control) << " could not be measured";
            return std::nullopt;
        }
        std::ostringstream name;
        name << "control " << GetDlgCtrlID(control) << " \"" << shortText(text->text) << "\" ("
             << utf8Of(text->fontFace) << ")";
        return Fit{name.str(),
                   room,
                   {text->extent.cx, text->extent.cy - text->internalLeading},
                   allowedOverflow(which, GetDlgCtrlID(control))};
    }

    static bool isGlyphOnly(HWND control) {
        return std::count(std::begin(kGlyphOnlyControls), std::end(kGlyphOnlyControls),
                          GetDlgCtrlID(control)) > 0;
    }

    // Expects every text to fit, and prints the least room that any leaves, across and down.
    static void expectEachFits(const std::vector<Fit>& fits, const char* dialogName) {
        ASSERT_FALSE(fits.empty()) << "no control of " << dialogName << " shows text";
        const Fit* tightestAcross = &fits.front();
        const Fit* tightestDown = &fits.front();
        for (const Fit& fit : fits) {
            EXPECT_GE(fit.spareWidth(), -fit.allowedOverflow)
                << fit << " at " << screenDpi() << " DPI: too narrow";
            EXPECT_GE(fit.spareHeight(), 0) << fit << " at " << screenDpi() << " DPI: too low";
            if (fit.spareWidth() < tightestAcross->spareWidth()) tightestAcross = &fit;
            if (fit.spareHeight() < tightestDown->spareHeight()) tightestDown = &fit;
        }
        std::cout << dialogName << " at " << screenDpi() << " DPI, " << fits.size()
                  << " controls; least room left across: " << tightestAcross->spareWidth()
                  << " px, " << *tightestAcross << "; down: " << tightestDown->spareHeight()
                  << " px, " << *tightestDown << "\n";
    }

    static TempDir* folder;
    static EditFixture* game;
    static PatcherDriver* driver;
    static TextMeter* meter;
};

TempDir* DialogFitE2eTest::folder = nullptr;
EditFixture* DialogFitE2eTest::game = nullptr;
PatcherDriver* DialogFitE2eTest::driver = nullptr;
TextMeter* DialogFitE2eTest::meter = nullptr;

TEST_F(DialogFitE2eTest, TheDialogIsInTheRunsLanguage) {
    wchar_t patch[64] = {};
    GetWindowTextW(driver->control(IDC_PATCH), patch, 64);
    if (expectedLanguage().empty()) {
        EXPECT_STREQ(patch, L"&Patch");
    } else {
        EXPECT_STRNE(patch, L"&Patch") << "the dialog is in English, not " << expectedLanguage();
    }
}

TEST_F(DialogFitE2eTest, EveryControlOfTheMainDialogHasRoomForItsText) {
    expectEachFits(fitsIn(driver->dialog(), Dialog::Main), "the main dialog");
}

TEST_F(DialogFitE2eTest, TheWorldMapValueHasRoomAtTheSlidersLargestPosition) {
    driver->click(IDC_SLOW_WORLD_MAP);
    ASSERT_TRUE(IsWindowEnabled(driver->slider()));
    RECT slider;
    GetClientRect(driver->slider(), &slider);
    driver->dragSliderThumb(slider.right);
    ASSERT_EQ(driver->sliderPosition(), kSliderMaximum);
    HWND value = driver->control(IDC_WORLD_MAP_VALUE);
    const std::optional<Fit> fit = fitOf(value, drawingOf(value), Dialog::Main);
    ASSERT_TRUE(fit);
    expectEachFits({*fit}, "the world map's largest value");
}

TEST_F(DialogFitE2eTest, TheCustomSectionsRadioButtonShowsItsWholeGlyphAndNoText) {
    HWND radio = driver->control(IDC_CUSTOM_VERSION);
    const std::optional<TextProbe> font = meter->measure(radio, DT_SINGLELINE);
    ASSERT_TRUE(font);
    RECT client;
    GetClientRect(radio, &client);
    const SIZE glyph = glyphSize(font->dpi);
    EXPECT_LE(glyph.cx, client.right) << "the glyph is cut";
    EXPECT_LE(glyph.cy, client.bottom) << "the glyph is cut";
    // A translated dialog clears the text; the English one keeps it out of the room.
    if (!expectedLanguage().empty()) {
        EXPECT_STREQ(font->text, L"") << "the radio button holds text in " << expectedLanguage();
    } else {
        EXPECT_GE(checkBoxTextStart(*font), client.right)
            << "a part of \"" << utf8Of(font->text) << "\" shows beside the glyph";
    }
}

TEST_F(DialogFitE2eTest, EveryControlOfTheAboutBoxHasRoomForItsText) {
    driver->postKey(VK_F1);
    HWND about = driver->waitForOwnedDialog();
    ASSERT_NE(about, nullptr);
    ASSERT_NE(GetDlgItem(about, IDC_ABOUT_TEXT), nullptr) << "a dialog other than the About box";
    expectEachFits(fitsIn(about, Dialog::About), "the About box");
    driver->clickWindow(GetDlgItem(about, IDOK));
    EXPECT_TRUE(driver->waitUntilOwnedDialogsClose());
}

}  // namespace
