// KesmoraPatcher.exe on a screen of the DPI that KESMORA_DPI names, under Wine: where its
// controls lie, the DPI awareness it declares, and a job, which does not depend on the screen.
// The program is started once for the whole run, on a prefix set to that DPI before it starts.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "patcher_driver.h"
#include "support/edit_fixture.h"
#include "support/test_files.h"
#include "ui/control_ids.h"
#include "wine_display.h"

namespace {

using testing_support::EditFixture;
using testing_support::readFile;
using testing_support::TempDir;
using Messages = std::vector<std::string>;

const char* const kNewExe = "Kesmora.exe.000.exe";
constexpr int kSlider = 0;  // the slider has no identifier

// A rectangle in pixels: the dialog's client area for a control, the screen for the dialog.
struct Place {
    int x;
    int y;
    int width;
    int height;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const Place& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const Place& other) const { return !(*this == other); }
};

std::ostream& operator<<(std::ostream& out, const Place& place) {
    return out << "(" << place.x << ", " << place.y << ") " << place.width << " x " << place.height;
}

Place placeOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

bool overlap(const Place& a, const Place& b) {
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

bool contains(const Place& outer, const Place& inner) {
    return outer.x <= inner.x && inner.right() <= outer.right() && outer.y <= inner.y &&
           inner.bottom() <= outer.bottom();
}

struct Control {
    int id;
    const char* name;
    Place at96Dpi;
};

// Every control as the dialog had it at 96 DPI before the program knew of DPIs, in Wine's
// Tahoma: the template's controls in the dialog's base units, 6 by 13 pixels, and the slider at
// the pixels that it is made at.
const Control kControls[] = {
    {IDC_PATCH, "Patch", {122, 124, 75, 23}},
    {IDC_SLOW_WORLD_MAP, "Slow Down World Map", {143, 33, 131, 16}},
    {IDC_RESOLUTION_GROUP, "Resolution", {11, 11, 107, 137}},
    {IDC_RES_640X480, "640x480", {21, 33, 87, 16}},
    {IDC_RES_800X600, "800x600", {21, 55, 87, 16}},
    {IDC_RES_1024X768, "1024x768", {21, 78, 87, 16}},
    {IDC_RES_1280X1024, "1280x1024", {21, 101, 87, 16}},
    {IDC_RES_1600X1200, "1600x1200", {21, 124, 87, 16}},
    {IDC_WORLD_MAP_GROUP, "World Map", {122, 11, 182, 112}},
    {IDC_WORLD_MAP_VALUE, "the world map's value", {242, 68, 57, 24}},
    {IDC_QUIT, "Quit", {227, 125, 75, 23}},
    {IDC_VERSION_GROUP, "Version", {308, 11, 107, 137}},
    {IDC_US_102D, "US 1.02D", {318, 26, 87, 16}},
    {IDC_GR_102D, "GR 1.02D", {318, 65, 87, 16}},
    {IDC_FR_102D, "FR 1.02D", {318, 85, 87, 16}},
    {IDC_UK_102E, "UK 1.02E", {318, 46, 87, 16}},
    {IDC_CUSTOM_VERSION, "the custom section's button", {320, 127, 15, 16}},
    {IDC_CUSTOM_SECTION, "the custom section", {339, 124, 66, 20}},
    {IDC_BIG5, "Big5", {318, 104, 87, 16}},
    {kSlider, "the slider", {140, 70, 85, 50}},
};
constexpr Place kSliderAt96Dpi{140, 70, 85, 50};
// The dialog at 96 DPI: its window, frame and caption drawn by Wine, and its client area.
constexpr int kWindowWidthAt96Dpi = 431;
constexpr int kWindowHeightAt96Dpi = 184;
constexpr int kClientWidthAt96Dpi = 425;
constexpr int kClientHeightAt96Dpi = 159;
// Rounding apart, the slider keeps its place in proportion to the dialog by this much.
constexpr double kProportionTolerance = 3;

int screenDpi() {
    const char* dpi = std::getenv("KESMORA_DPI");
    return dpi ? std::atoi(dpi) : 96;
}

template <typename Function>
Function lookUp(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// The DPI awareness that a window was made with (DPI_AWARENESS: 0 unaware, 1 the system's DPI,
// 2 per monitor), read by the system's calls, which answer for any process's window; -1 where
// it cannot tell.
int awarenessOf(HWND window) {
    using WindowContext = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
    using AwarenessOfContext = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    const auto windowContext = lookUp<WindowContext>(user32, "GetWindowDpiAwarenessContext");
    const auto awarenessOfContext =
        lookUp<AwarenessOfContext>(user32, "GetAwarenessFromDpiAwarenessContext");
    if (!windowContext || !awarenessOfContext) return -1;
    return awarenessOfContext(windowContext(window));
}

// A game folder with the tool beside Kesmora.exe and both data files for US 1.02D, the edition
// chosen at start-up, and the tool started in it on a screen of the run's DPI.
class DialogDpiE2eTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // This process started before them: like every process without DpiScalingVer, Wine
        // made it per-monitor aware, so it reads the dialog's places in the screen's pixels.
        letWineDrawWindowFrames();
        setScreenDpi(static_cast<DWORD>(screenDpi()));
        folder = new TempDir;
        game = new EditFixture;
        std::filesystem::copy_file(KESMORA_PATCHER_EXE, folder->file("KesmoraPatcher.exe"));
        game->writeGame("US 1.02D", folder->path().u8string());
        driver =
            new PatcherDriver(folder->file("KesmoraPatcher.exe"), folder->path().u8string(), "");
        // The dialog as it starts, as the picture at 96 DPI shows it; `make screenshot` takes
        // the one at 144 DPI for the README.
        photographed =
            driver->dialog() &&
            driver->saveScreenshot("kesmora-dialog-" + std::to_string(screenDpi()) + "dpi.bmp");
    }

    static void TearDownTestSuite() {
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
    }

    static Place place(int id) {
        return placeOf(
            driver->placeInDialog(id == kSlider ? driver->slider() : driver->control(id)));
    }
    static Place windowPlace() {
        RECT window;
        GetWindowRect(driver->dialog(), &window);
        return placeOf(window);
    }
    static Place clientArea() {
        RECT client;
        GetClientRect(driver->dialog(), &client);
        return placeOf(client);
    }

    static TempDir* folder;
    static EditFixture* game;
    static PatcherDriver* driver;
    static bool photographed;
};

TempDir* DialogDpiE2eTest::folder = nullptr;
EditFixture* DialogDpiE2eTest::game = nullptr;
PatcherDriver* DialogDpiE2eTest::driver = nullptr;
bool DialogDpiE2eTest::photographed = false;

TEST_F(DialogDpiE2eTest, TheProgramAndItsAboutBoxAreAwareOfEachScreensDpi) {
    // Where neither call that declares per-monitor awareness exists, the program can only
    // declare the system's DPI.
    const bool perMonitorCallExists =
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext") ||
        GetProcAddress(LoadLibraryW(L"shcore.dll"), "SetProcessDpiAwareness");
    const int expected =
        perMonitorCallExists ? DPI_AWARENESS_PER_MONITOR_AWARE : DPI_AWARENESS_SYSTEM_AWARE;
    EXPECT_EQ(awarenessOf(driver->dialog()), expected);

    driver->postKey(VK_F1);
    HWND about = driver->waitForAboutBox();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(awarenessOf(about), expected);
    driver->clickWindow(GetDlgItem(about, IDOK));
    EXPECT_TRUE(driver->waitUntilAboutBoxCloses());
}

TEST_F(DialogDpiE2eTest, At96DpiTheDialogAndEveryControlKeepTheirPlaces) {
    if (screenDpi() != 96) GTEST_SKIP() << "a screen of " << screenDpi() << " DPI";
    EXPECT_EQ(windowPlace().width, kWindowWidthAt96Dpi);
    EXPECT_EQ(windowPlace().height, kWindowHeightAt96Dpi);
    EXPECT_EQ(clientArea(), (Place{0, 0, kClientWidthAt96Dpi, kClientHeightAt96Dpi}));
    for (const Control& control : kControls) {
        EXPECT_EQ(place(control.id), control.at96Dpi) << control.name;
    }
}

TEST_F(DialogDpiE2eTest, TheSliderLiesInTheWorldMapGroupInProportionToTheDialog) {
    const int dpi = screenDpi();
    const Place client = clientArea();
    // The screen's DPI took hold: the dialog grew with its font (not exactly as the DPI did).
    EXPECT_NEAR(client.width * 96.0 / dpi, kClientWidthAt96Dpi, kClientWidthAt96Dpi * 0.1);
    EXPECT_NEAR(client.height * 96.0 / dpi, kClientHeightAt96Dpi, kClientHeightAt96Dpi * 0.1);
    // The dialog centred on the screen, whatever its size.
    EXPECT_NEAR(windowPlace().x, (GetSystemMetrics(SM_CXSCREEN) - windowPlace().width) / 2, 1);

    const Place slider = place(kSlider);
    EXPECT_TRUE(contains(place(IDC_WORLD_MAP_GROUP), slider))
        << slider << " is not inside the World Map group, " << place(IDC_WORLD_MAP_GROUP);
    for (const Control& control : kControls) {
        if (control.id == kSlider) continue;
        if (!overlap(control.at96Dpi, kSliderAt96Dpi)) {
            EXPECT_FALSE(overlap(place(control.id), slider))
                << slider << " covers " << control.name << ", " << place(control.id);
        }
    }
    const double across = static_cast<double>(client.width) / kClientWidthAt96Dpi;
    const double down = static_cast<double>(client.height) / kClientHeightAt96Dpi;
    EXPECT_NEAR(slider.x, kSliderAt96Dpi.x * across, kProportionTolerance);
    EXPECT_NEAR(slider.y, kSliderAt96Dpi.y * down, kProportionTolerance);
    EXPECT_NEAR(slider.width, kSliderAt96Dpi.width * across, kProportionTolerance);
    EXPECT_NEAR(slider.height, kSliderAt96Dpi.height * down, kProportionTolerance);

    EXPECT_TRUE(photographed) << "no picture of the dialog as it started";
}

TEST_F(DialogDpiE2eTest, ADpiChangeTakesTheSuggestedRectangleAndPlacesTheSliderByTheFont) {
    // Wine gives every screen one DPI and never rescales a dialog: the change is announced,
    // with another DPI, while the font stays. The slider, put elsewhere first, returns to its
    // place for the font; the announced DPI does not move it.
    const Place sliderBefore = place(kSlider);
    const Place dialogBefore = windowPlace();
    SetWindowPos(driver->slider(), nullptr, 1, 1, 20, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_NE(place(kSlider), sliderBefore);
    const int announcedDpi = screenDpi() == 192 ? 144 : 192;
    const Place suggested{dialogBefore.x + 10, dialogBefore.y + 20, dialogBefore.width + 30,
                          dialogBefore.height + 40};

    driver->announceDpiChange(announcedDpi,
                              {suggested.x, suggested.y, suggested.right(), suggested.bottom()});

    EXPECT_EQ(windowPlace(), suggested);
    // The slider moves once the dialog's own rescaling is done, from a message of its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (place(kSlider) != sliderBefore && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(place(kSlider), sliderBefore);

    // Back where it was, for the tests that follow.
    driver->announceDpiChange(
        screenDpi(), {dialogBefore.x, dialogBefore.y, dialogBefore.right(), dialogBefore.bottom()});
    EXPECT_EQ(windowPlace(), dialogBefore);
}

TEST_F(DialogDpiE2eTest, AJobWritesTheSameFileAndShowsTheSameMessagesAsAt96Dpi) {
    driver->click(IDC_SLOW_WORLD_MAP);
    ASSERT_TRUE(IsWindowEnabled(driver->slider()));
    // From the thumb to past the slider's right end, however wide it is.
    driver->dragSliderThumb(place(kSlider).width);
    EXPECT_EQ(driver->sliderPosition(), 10000);
    EXPECT_EQ(driver->text(IDC_WORLD_MAP_VALUE), "20000000");

    EXPECT_EQ(driver->patch(), Messages{EditFixture::successMessage(kNewExe)});

    // 20000000 is 0x1312D00.
    EXPECT_EQ(readFile(folder->file(kNewExe)),
              game->withEdits({"18", "90000000", "C0000000", "85010000", "20010000", "22010000",
                               "002D3101", "E96AAF"}));
}

}  // namespace
