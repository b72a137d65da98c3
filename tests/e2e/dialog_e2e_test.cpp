// KesmoraPatcher.exe itself, under the window system, driven as a player drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "patcher_driver.h"
#include "support/edit_fixture.h"
#include "support/test_files.h"
#include "ui/control_ids.h"
#include "wine_display.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EditFixture;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

// The first free number in a fresh folder. Each test runs one successful job at most, so it has no
// need to look for a 001.
const char* const kNewExe = "Kesmora.exe.000.exe";
// Where the start-up test leaves its picture of the dialog (`make screenshot`).
const char* const kScreenshot = "kesmora-dialog.bmp";

// Repeats one body under each name, so every edition resolves to the same data: names A and B with
// body "x\n" give "[A]\nx\n[B]\nx\n". The body must end with a newline, or the next header would
// join its last line. No names give an empty string.
std::string sections(const std::vector<std::string>& names, const std::string& body) {
    std::string text;
    for (const std::string& name : names)
        text += "[" + name + "]\n" + body;
    return text;
}

// A game folder with the tool beside Kesmora.exe and both data files, for the editions
// US 1.02D, UK 1.02E and the hand-typed section "MyEdition".
class DialogE2eTest : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite and so before any program is
    // started.
    static void SetUpTestSuite() { letWineDrawWindowFrames(); }

    // Runs anew for each test. The members declared at the end of the class are already built when
    // this body starts, so dir and fixture can be used here.
    DialogE2eTest() {
        fs::copy_file(KESMORA_PATCHER_EXE, dir.file("KesmoraPatcher.exe"));
        writeFile(dir.file("Kesmora.exe"), fixture.target);
        writePatchFile("patchData.ini", fixture.mainPatchLine);
        writeFile(dir.file("customOffsets.ini"),
                  sections({"US 1.02D", "UK 1.02E", "MyEdition"}, fixture.offsetLines));
    }

    // Also called by tests to replace patchData.ini or to supply a differently named file. They do
    // so before start(), so that the program finds the changed file from the outset.
    void writePatchFile(const std::string& name, const std::string& body) {
        writeFile(dir.file(name), sections({"US 1.02D", "UK 1.02E", "MyEdition"}, body));
    }

    std::unique_ptr<PatcherDriver> start(const std::string& arguments = "") {
        auto driver = std::make_unique<PatcherDriver>(dir.file("KesmoraPatcher.exe"),
                                                      dir.path().u8string(), arguments);
        // An ASSERT cannot be used in a function that returns a value, so a missing dialog is only
        // recorded as a failure and the driver is returned all the same. A test that must stop
        // there asserts again itself.
        EXPECT_NE(driver->dialog(), nullptr) << "the main dialog did not appear";
        return driver;
    }

    // Quits with the Quit button and checks that the program ended well, leaving the game as
    // it was.
    void quitAndCheck(PatcherDriver& driver) {
        driver.click(IDC_QUIT);
        // Waiting for the end comes first, so that the comparison below sees the game file as the
        // finished program left it.
        EXPECT_EQ(driver.waitForExit(), 0);
        EXPECT_EQ(readFile(dir.file("Kesmora.exe")), fixture.target);
    }

    std::string newExe() const { return readFile(dir.file(kNewExe)); }
    static std::string success() { return EditFixture::successMessage(kNewExe); }

    // Both members outlive the driver, which is local to the test body. No test sees files left by
    // another.
    TempDir dir;
    EditFixture fixture;
};

TEST_F(DialogE2eTest, StartsWithUs1024x768AndTheWorldMapOff) {
    auto driver = start();
    ASSERT_NE(driver->dialog(), nullptr);

    EXPECT_EQ(driver->text(driver->dialog()), "Kesmora Patcher");
    EXPECT_EQ(driver->text(IDC_CUSTOM_SECTION), "other");
    for (int id : {IDC_RES_640X480, IDC_RES_800X600, IDC_RES_1024X768, IDC_RES_1280X1024,
                   IDC_RES_1600X1200, IDC_US_102D, IDC_UK_102E, IDC_GR_102D, IDC_FR_102D, IDC_BIG5,
                   IDC_CUSTOM_VERSION, IDC_SLOW_WORLD_MAP}) {
        // One comparison covers both directions: the two defaults must be checked and each other
        // control in the list unchecked. The id is printed because the loop would otherwise not
        // tell which one failed.
        EXPECT_EQ(driver->isChecked(id), id == IDC_RES_1024X768 || id == IDC_US_102D) << id;
    }
    // Asserted, since the lines below use the handle.
    ASSERT_NE(driver->slider(), nullptr);
    EXPECT_FALSE(IsWindowEnabled(driver->slider()));
    // The thumb and the label show the value that a job would use: 40000.
    EXPECT_EQ(driver->sliderPosition(), 20);
    EXPECT_EQ(driver->text(IDC_WORLD_MAP_VALUE), "40000");
    EXPECT_TRUE(driver->saveScreenshot(kScreenshot));

    quitAndCheck(*driver);
    // No job was run, so starting and quitting alone must not create the numbered copy.
    EXPECT_FALSE(testing_support::exists(dir.file(kNewExe)));
}

TEST_F(DialogE2eTest, APatchWithTheChosenResolutionAndEditionSucceedsWithOneMessage) {
    auto driver = start();
    driver->click(IDC_RES_1600X1200);
    driver->click(IDC_UK_102E);
    EXPECT_TRUE(driver->isChecked(IDC_RES_1600X1200));
    EXPECT_FALSE(driver->isChecked(IDC_RES_1024X768));
    EXPECT_TRUE(driver->isChecked(IDC_UK_102E));
    EXPECT_FALSE(driver->isChecked(IDC_US_102D));

    // Comparing the whole list also fails on an extra message box, not just on a missing or
    // different one.
    EXPECT_EQ(driver->patch(), Messages{success()});

    // The slow world map stays unticked here, so the last two strings differ from those in the
    // tests that tick it.
    EXPECT_EQ(newExe(), fixture.withEdits({"30", "68010000", "E0010000", "35030000", "D0020000",
                                           "D2020000", "00000001", "E8168D"}));
    quitAndCheck(*driver);
}

TEST_F(DialogE2eTest, AMainPatchThatDoesNotMatchLeavesAnUnchangedCopy) {
    writePatchFile("patchData.ini", "800 4 00000000 11111111\n");
    auto driver = start();

    EXPECT_EQ(driver->patch(),
              (Messages{"Patch 1: patch did not match data from file", "Failed to apply patch",
                        "Kesmora.exe matches no section of patchData.ini, and holds the bytes of "
                        "none of its patches. It may be another build of the game, or modified: "
                        "kesmora-patch identify Kesmora.exe tells more.\n\nKesmora.exe.000.exe "
                        "is an unchanged copy of Kesmora.exe: you can delete it."}));

    // The copy exists although the job failed, and must equal the source byte for byte.
    EXPECT_EQ(newExe(), fixture.target);
    // The close box ends the program as Quit does.
    driver->clickCloseBox(driver->dialog());
    EXPECT_EQ(driver->waitForExit(), 0);
    EXPECT_EQ(readFile(dir.file("Kesmora.exe")), fixture.target);
}

TEST_F(DialogE2eTest, AnEditThatDoesNotMatchIsReportedAfterTheMainPatchsSuccess) {
    std::string target = fixture.target;
    // Spoils a byte that the fourth edit checks. Offsets count from 0 and messages from 1, so
    // editOffset(3) is reported as "Patch 4".
    target[EditFixture::editOffset(3)] = 0x55;
    writeFile(dir.file("Kesmora.exe"), target);
    auto driver = start();

    EXPECT_EQ(driver->patch(),
              (Messages{success(), "Patch 4: patch did not match data from file"}));

    // Edits are all or nothing: the three before the mismatch are not written either. The expected
    // file holds the main patch and the spoilt byte, nothing more.
    std::string mainPatchOnly = fixture.withMainPatch();
    mainPatchOnly[EditFixture::editOffset(3)] = 0x55;
    EXPECT_EQ(newExe(), mainPatchOnly);
    // quitAndCheck() would compare with fixture.target, which lacks the changed byte, so the steps
    // are written out here.
    driver->click(IDC_QUIT);
    EXPECT_EQ(driver->waitForExit(), 0);
    EXPECT_EQ(readFile(dir.file("Kesmora.exe")), target);
}

TEST_F(DialogE2eTest, TheSlowWorldMapUsesFortyThousandUntilTheSliderMoves) {
    auto driver = start();
    driver->click(IDC_SLOW_WORLD_MAP);
    EXPECT_TRUE(driver->isChecked(IDC_SLOW_WORLD_MAP));
    EXPECT_TRUE(IsWindowEnabled(driver->slider()));

    EXPECT_EQ(driver->patch(), Messages{success()});

    // 40000 is 0x9C40; record 7 keeps its jump.
    EXPECT_EQ(newExe(), fixture.withEdits({"18", "90000000", "C0000000", "85010000", "20010000",
                                           "22010000", "409C0000", "E96AAF"}));
    quitAndCheck(*driver);
}

TEST_F(DialogE2eTest, TheSliderSetsTheWorldMapValueAsTheLabelShows) {
    auto driver = start();
    HWND slider = driver->slider();
    // Ticked twice the slider is disabled again; ticked a third time it is on.
    driver->click(IDC_SLOW_WORLD_MAP);
    driver->click(IDC_SLOW_WORLD_MAP);
    EXPECT_FALSE(IsWindowEnabled(slider));
    driver->click(IDC_SLOW_WORLD_MAP);
    EXPECT_TRUE(IsWindowEnabled(slider));

    struct Step {
        const char* what;
        int key;  // 0: drag the thumb to the far right
        int position;
        const char* label;
    };
    // The steps build on each other, so their order matters. The label is the position times 2000,
    // as in 9999 * 2000 = 19998000, except after Home, which leaves it at the old value. Page Up
    // gives 9999 - 4 - 100 = 9895. Page Down starts from the thumb, not from the label: 10 + 4 +
    // 100 = 114, hence 228000.
    const Step steps[] = {
        {"drag to the end", 0, 10000, "20000000"},
        {"Left: one line", VK_LEFT, 9999, "19998000"},
        // The control pages by 4, then the dialog by 100 more.
        {"Page Up", VK_PRIOR, 9895, "19790000"},
        {"Home moves only the thumb", VK_HOME, 10, "19790000"},
        {"Page Down", VK_NEXT, 114, "228000"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.key == 0) {
            driver->dragSliderThumb(200);
        } else {
            driver->sendKey(slider, step.key);
        }
        EXPECT_EQ(driver->sliderPosition(), step.position);
        EXPECT_EQ(driver->text(IDC_WORLD_MAP_VALUE), step.label);
    }

    EXPECT_EQ(driver->patch(), Messages{success()});

    // 228000 is 0x37AA0.
    EXPECT_EQ(newExe(), fixture.withEdits({"18", "90000000", "C0000000", "85010000", "20010000",
                                           "22010000", "A07A0300", "E96AAF"}));
    quitAndCheck(*driver);
}

TEST_F(DialogE2eTest, ACustomSectionIsTheFirstNineCharactersTyped) {
    auto driver = start();
    driver->click(IDC_CUSTOM_VERSION);
    EXPECT_TRUE(driver->isChecked(IDC_CUSTOM_VERSION));
    EXPECT_FALSE(driver->isChecked(IDC_US_102D));

    driver->typeInto(IDC_CUSTOM_SECTION, "");
    // An empty name is refused with a single message, before a copy of the game is made.
    EXPECT_EQ(driver->patch(), Messages{"You must specify a section to use."});
    EXPECT_FALSE(testing_support::exists(dir.file(kNewExe)));

    driver->typeInto(IDC_CUSTOM_SECTION, "MyEdition1x");
    // The box keeps all eleven characters, so the cut to nine happens when the name is used:
    // "MyEdition1x" becomes "MyEdition", a section of both data files.
    EXPECT_EQ(driver->text(IDC_CUSTOM_SECTION), "MyEdition1x");
    EXPECT_EQ(driver->patch(), Messages{success()});

    EXPECT_EQ(newExe(), fixture.withDefaultEdits());
    quitAndCheck(*driver);
}

TEST_F(DialogE2eTest, TheLastCommandLineArgumentNamesThePatchFile) {
    // With the default file gone, success can only come from the file named in the arguments. The
    // first argument names a file that does not exist, which must do no harm.
    fs::remove(dir.file("patchData.ini"));
    writePatchFile("other.ini", fixture.mainPatchLine);
    auto driver = start("ignored.ini other.ini");

    EXPECT_EQ(driver->patch(), Messages{success()});

    EXPECT_EQ(newExe(), fixture.withDefaultEdits());
    quitAndCheck(*driver);
}

TEST_F(DialogE2eTest, F1OpensTheAboutBoxWhichOkEnterAndTheCloseBoxCloseButEscapeDoesNot) {
    auto driver = start();

    driver->postKey(VK_F1);
    HWND about = driver->waitForAboutBox();
    ASSERT_NE(about, nullptr);
    // The main dialog is disabled while the box is open, and enabled again once it closes.
    EXPECT_FALSE(IsWindowEnabled(driver->dialog()));
    EXPECT_EQ(driver->text(GetDlgItem(about, IDC_ABOUT_TEXT)),
              "There are too many bugs with higher resolutions\r\n"
              "  in kesmora to be able to play with this patch.\r\n"
              "\r\n"
              " Updates can probably be found at the following\r\n"
              "    https://kesmora-patcher.example/\r\n"
              "    https://kesmora-patcher.example/patch-data/");
    // Escape, then Tab: once Tab has moved the focus, Escape has been handled too.
    driver->postKey(VK_ESCAPE);
    driver->postKey(VK_TAB);
    HWND aboutText = GetDlgItem(about, IDC_ABOUT_TEXT);
    GUITHREADINFO info{};
    // GetGUIThreadInfo fails unless the size is set beforehand.
    info.cbSize = sizeof info;
    // Polls for up to 3000 * 10 ms, about 30 seconds. The focus belongs to the other program's
    // thread, so it is asked for by thread id; GetFocus would answer only for the calling thread.
    for (int tries = 0; tries < 3000 && info.hwndFocus != aboutText; ++tries) {
        Sleep(10);
        GetGUIThreadInfo(GetWindowThreadProcessId(about, nullptr), &info);
    }
    EXPECT_EQ(info.hwndFocus, aboutText);
    // The same handle shows that Escape left this very box open, rather than closing it with
    // another opened since.
    EXPECT_EQ(driver->aboutBox(), about);
    driver->clickWindow(GetDlgItem(about, IDOK));
    // The box must be gone before F1 is posted again, or the next wait could find the old one.
    EXPECT_TRUE(driver->waitUntilAboutBoxCloses());
    EXPECT_TRUE(IsWindowEnabled(driver->dialog()));

    driver->postKey(VK_F1);
    ASSERT_NE(driver->waitForAboutBox(), nullptr);
    driver->postKey(VK_RETURN);
    EXPECT_TRUE(driver->waitUntilAboutBoxCloses());

    driver->postKey(VK_F1);
    // Each opening makes a new window, so the handle is fetched again before its close box is
    // clicked.
    about = driver->waitForAboutBox();
    ASSERT_NE(about, nullptr);
    driver->clickCloseBox(about);
    EXPECT_TRUE(driver->waitUntilAboutBoxCloses());

    quitAndCheck(*driver);
}

}  // namespace
