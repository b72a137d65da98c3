// KesmoraPatcher.exe in the player's language, as Wine's locale or LANGUAGE chooses it: its
// labels, its About box and the message boxes of a failed and a successful job. Each text is
// held against the catalogue's own translation, built into this test as into the program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/report.h"
#include "lang/translation.h"
#include "patcher_driver.h"
#include "support/edit_fixture.h"
#include "support/test_files.h"
#include "ui/control_ids.h"
#include "ui/control_labels.h"
#include "ui/ui_texts.h"
#include "wine_display.h"

namespace {

namespace fs = std::filesystem;
using testing_support::EditFixture;
using testing_support::TempDir;
using testing_support::writeFile;

const char* const kNewExe = "Kesmora.exe.000.exe";

// The language that the run's locale chooses (KESMORA_EXPECTED_LANGUAGE, from
// tests/CMakeLists.txt).
std::string localesLanguage() {
    const char* language = std::getenv("KESMORA_EXPECTED_LANGUAGE");
    return language ? language : "";
}

// `english` in `language`, as the program shows it.
std::string in(const std::string& language, const char* english) {
    EXPECT_TRUE(useLanguage(language)) << language;
    const std::string text = translated(english);
    useLanguage("");
    return text;
}

class LanguagesE2eTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { letWineDrawWindowFrames(); }

    LanguagesE2eTest() {
        fs::copy_file(KESMORA_PATCHER_EXE, dir.file("KesmoraPatcher.exe"));
        writeFile(dir.file("customOffsets.ini"), "[US 1.02D]\n" + fixture.offsetLines);
        writeFile(dir.file("patchData.ini"), "[US 1.02D]\n" + fixture.mainPatchLine);
    }
    ~LanguagesE2eTest() override { SetEnvironmentVariableW(L"LANGUAGE", nullptr); }

    std::unique_ptr<PatcherDriver> start() {
        auto driver = std::make_unique<PatcherDriver>(dir.file("KesmoraPatcher.exe"),
                                                      dir.path().u8string(), "");
        EXPECT_NE(driver->dialog(), nullptr) << "the main dialog did not appear";
        return driver;
    }

    // Everything the dialog shows in `language`: its labels, the About box, then a job that
    // fails for want of the game and one that succeeds. With `screenshot`, leaves a picture of
    // the dialog there (`make screenshot`).
    void expectDialogIn(const std::string& language, const std::string& screenshot = "") {
        auto driver = start();
        ASSERT_NE(driver->dialog(), nullptr);
        for (const ui::ControlLabel& label : ui::kMainDialogLabels) {
            SCOPED_TRACE(label.english);
            EXPECT_EQ(driver->text(label.id), in(language, label.english));
        }
        // Names stay as they are in every language.
        EXPECT_EQ(driver->text(driver->dialog()), "Kesmora Patcher");
        EXPECT_EQ(driver->text(IDC_US_102D), "US 1.02D");
        EXPECT_EQ(driver->text(IDC_RES_1024X768), "1024x768");
        if (!screenshot.empty()) {
            EXPECT_TRUE(driver->saveScreenshot(screenshot));
        }

        driver->postKey(VK_F1);
        HWND about = driver->waitForOwnedDialog();
        ASSERT_NE(about, nullptr);
        EXPECT_EQ(driver->text(about), in(language, ui::kAboutCaption));
        EXPECT_EQ(driver->text(GetDlgItem(about, IDC_ABOUT_TEXT)), in(language, ui::kAboutText));
        EXPECT_EQ(driver->text(GetDlgItem(about, IDOK)), in(language, "OK"));
        driver->clickWindow(GetDlgItem(about, IDOK));
        EXPECT_TRUE(driver->waitUntilOwnedDialogsClose());

        std::vector<std::string> messages = driver->patch();
        ASSERT_FALSE(messages.empty());
        useLanguage(language);
        const std::string notFound = formatText(msg::kTargetNotFound, "Kesmora.exe");
        const std::string success = formatText(msg::kSuccess, kNewExe, kNewExe);
        useLanguage("");
        EXPECT_EQ(messages.front(), notFound);

        writeFile(dir.file("Kesmora.exe"), fixture.target);
        EXPECT_EQ(driver->patch(), std::vector<std::string>{success});
        driver->click(IDC_QUIT);
        EXPECT_EQ(driver->waitForExit(), 0);
    }

    TempDir dir;
    EditFixture fixture;
};

TEST_F(LanguagesE2eTest, TheLocalesLanguage) {
    // Else the run would show nothing that English would not.
    const std::string language = localesLanguage();
    ASSERT_FALSE(language.empty()) << "KESMORA_EXPECTED_LANGUAGE is not set";
    EXPECT_NE(in(language, msg::kTargetNotFound), msg::kTargetNotFound);
    expectDialogIn(language, "kesmora-dialog-" + language + ".bmp");
}

// The dialog's one way to choose: LANGUAGE, before the locale's language.
TEST_F(LanguagesE2eTest, LanguageChoosesAnother) {
    const std::string other = localesLanguage() == "fr" ? "de" : "fr";
    SetEnvironmentVariableW(L"LANGUAGE", wideOf(other).c_str());
    expectDialogIn(other);
}

TEST_F(LanguagesE2eTest, EnglishWhenAskedFor) {
    SetEnvironmentVariableW(L"LANGUAGE", L"en");
    auto driver = start();
    ASSERT_NE(driver->dialog(), nullptr);
    for (const ui::ControlLabel& label : ui::kMainDialogLabels)
        EXPECT_EQ(driver->text(label.id), label.english);
    EXPECT_EQ(driver->patch().front(), "Kesmora.exe not found.");
    driver->click(IDC_QUIT);
    EXPECT_EQ(driver->waitForExit(), 0);
}

}  // namespace
