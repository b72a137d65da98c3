// KesmoraPatcher.exe built with one more catalogue beside those of po/ (the made-up it.po of
// tests/lang/made_up_catalogue), asked for with LANGUAGE: its translated texts are shown, the
// others stay English.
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
using testing_support::TempDir;
using testing_support::writeFile;

class MadeUpCatalogueE2eTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { letWineDrawWindowFrames(); }

    MadeUpCatalogueE2eTest() {
        fs::copy_file(KESMORA_MADE_UP_PATCHER_EXE, dir.file("KesmoraPatcher.exe"));
        writeFile(dir.file("customOffsets.ini"), "[US 1.02D]\n" + fixture.offsetLines);
        writeFile(dir.file("patchData.ini"), "[US 1.02D]\n" + fixture.mainPatchLine);
    }
    ~MadeUpCatalogueE2eTest() override { SetEnvironmentVariableW(L"LANGUAGE", nullptr); }

    // The dialog's Patch and Quit labels, then the message of a job without the game.
    std::vector<std::string> shown(const wchar_t* language) {
        SetEnvironmentVariableW(L"LANGUAGE", language);
        PatcherDriver driver(dir.file("KesmoraPatcher.exe"), dir.path().u8string(), "");
        EXPECT_NE(driver.dialog(), nullptr) << "the main dialog did not appear";
        if (driver.dialog() == nullptr) return {};
        std::vector<std::string> texts{driver.text(IDC_PATCH), driver.text(IDC_QUIT)};
        const std::vector<std::string> messages = driver.patch();
        texts.push_back(messages.empty() ? "" : messages.front());
        driver.click(IDC_QUIT);
        EXPECT_EQ(driver.waitForExit(), 0);
        return texts;
    }

    TempDir dir;
    EditFixture fixture;
};

TEST_F(MadeUpCatalogueE2eTest, ShowsTheAddedLanguage) {
    EXPECT_EQ(shown(L"it"),
              (std::vector<std::string>{"&Applica la patch", "&Quit", "Kesmora.exe non trovato."}));
}

TEST_F(MadeUpCatalogueE2eTest, EnglishWhenAskedFor) {
    EXPECT_EQ(shown(L"en"),
              (std::vector<std::string>{"&Patch", "&Quit", "Kesmora.exe not found."}));
}

}  // namespace
