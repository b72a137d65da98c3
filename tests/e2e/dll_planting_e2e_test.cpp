// DLLs planted under names of Windows's own (comctl32, uxtheme, dwmapi, winmm, cryptbase) beside
// each program and in the game folder it works in, as a Downloads folder or a game folder that
// anyone may write to can hold them. Wine is told to prefer a DLL that it finds over its own for
// those names (tests/e2e/prefer-planted-dlls), as Windows does for any DLL that is not one of the
// KnownDLLs. Each copy records the processes that load it (tests/e2e/planted_dll.cpp). The dialog,
// its start again as administrator and kesmora-patch.exe load none; a control program built the
// ordinary way loads every one, which shows that the settings would catch a program that loaded
// them. version.dll is left out: Wine's own user32 imports it while any process starts, which
// Windows' does not.
#include <gtest/gtest.h>
#include <windows.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "patcher_driver.h"
#include "sample/sample_game.h"
#include "support/test_files.h"
#include "ui/control_ids.h"
#include "wine_paths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;

const char* const kPlantedNames[] = {"comctl32", "uxtheme", "dwmapi", "winmm", "cryptbase"};
const char* const kLogVariable = "KESMORA_PLANTED_DLL_LOG";

// Copies of the planted DLL under each name in `folder`.
void plant(const fs::path& folder) {
    fs::create_directories(folder);
    for (const char* name : kPlantedNames) {
        fs::copy_file(PLANTED_DLL, folder / (std::string(name) + ".dll"),
                      fs::copy_options::overwrite_existing);
    }
}

// The sample game of the US 1.02D edition, which the dialog chooses at start-up, with planted
// copies beside it.
std::string plantedGame(const fs::path& folder) {
    plant(folder);
    EXPECT_TRUE(sample::writeSampleGame(folder.u8string(), 0));
    return folder.u8string();
}

std::string lowerCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string copyProgram(const char* program, const fs::path& folder) {
    const fs::path copy = folder / fs::u8path(program).filename();
    fs::copy_file(fs::u8path(program), copy, fs::copy_options::overwrite_existing);
    return copy.u8string();
}

// Each test starts its programs from a Downloads folder, in the game folder, both planted;
// tests/e2e/prefer-planted-dlls tells Wine to prefer the planted copies.
class DllPlantingE2eTest : public ::testing::Test {
protected:
    DllPlantingE2eTest() {
        plant(downloads);
        SetEnvironmentVariableW(wideOf(kLogVariable).c_str(), wideOf(log).c_str());
    }
    ~DllPlantingE2eTest() override { SetEnvironmentVariableA(kLogVariable, nullptr); }

    // What the planted copies recorded: one line per load.
    std::string loads() const { return fs::exists(fs::u8path(log)) ? readFile(log) : ""; }

    TempDir dir;
    const fs::path downloads = dir.path() / "Downloads";
    const std::string game = plantedGame(dir.path() / "Kesmora");
    const std::string log = dir.file("planted-dll-loads.txt");
};

TEST_F(DllPlantingE2eTest, AProgramBuiltTheOrdinaryWayLoadsEveryPlantedCopy) {
    const std::string control = copyProgram(PLANTING_CONTROL_EXE, downloads);
    const ProgramRun run = runProgram(control, {}, game);
    EXPECT_EQ(run.status, 0) << run.err;
    // An imported DLL is recorded under the name that the import gives.
    const std::string recorded = lowerCase(loads());
    for (const char* name : kPlantedNames) {
        const std::string line = lowerCase((downloads / name).u8string()) + ".dll ";
        EXPECT_NE(recorded.find(line), std::string::npos)
            << "the control did not load its " << name << ".dll: the test would prove nothing.\n"
            << recorded;
    }
}

TEST_F(DllPlantingE2eTest, TheDialogLoadsNoneThroughAJob) {
    const std::string program = copyProgram(KESMORA_PATCHER_EXE, downloads);
    PatcherDriver driver(program, game, "");
    ASSERT_NE(driver.dialog(), nullptr) << "the main dialog did not appear";
    const std::vector<std::string> shown = driver.patch();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Patch successfully applied!", 0), 0u) << shown[0];
    driver.click(IDC_QUIT);
    EXPECT_EQ(driver.waitForExit(), 0);
    EXPECT_EQ(loads(), "");
}

TEST_F(DllPlantingE2eTest, TheCommandLineLoadsNoneForAJobHelpOrIdentify) {
    const std::string program = copyProgram(KESMORA_PATCH_EXE, downloads);
    const std::vector<std::vector<std::string>> commands = {
        {"--resolution", "1280x1024", "--slow-world-map"}, {"--help"}, {"identify", "Kesmora.exe"}};
    for (const std::vector<std::string>& arguments : commands) {
        SCOPED_TRACE(arguments[0]);
        const ProgramRun run = runProgram(program, arguments, game);
        EXPECT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(loads(), "");
    }
    EXPECT_TRUE(fs::exists(fs::u8path(game) / "Kesmora.exe.000.exe"));
}

TEST_F(DllPlantingE2eTest, TheCopyStartedAsAdministratorLoadsNone) {
    const ReadOnlyView view = readOnlyView();
    if (!view.available()) GTEST_SKIP() << "no read-only folder here (tools/with-read-only-view)";
    // The program in the game folder, which takes no new files: it offers to start again.
    const std::string written = plantedGame(fs::u8path(view.writable) / "Kesmora");
    copyProgram(KESMORA_PATCHER_EXE, fs::u8path(written));
    const std::string folder = view.readOnly + "\\Kesmora";

    PatcherDriver driver(folder + "\\KesmoraPatcher.exe", folder, "");
    ASSERT_NE(driver.dialog(), nullptr) << "the main dialog did not appear";
    const std::vector<std::string> shown = driver.patch(IDYES);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[1].find("Start Kesmora Patcher again as administrator?"), std::string::npos);
    EXPECT_EQ(driver.waitForExit(), 0);
    PatcherDriver again(
        PatcherDriver::waitForOtherMainDialog(driver.processId(), std::chrono::seconds(30)));
    ASSERT_NE(again.dialog(), nullptr) << "no copy started as administrator";
    EXPECT_EQ(again.commandLine(), "\"" + folder + "\\KesmoraPatcher.exe\"");
    EXPECT_EQ(again.patch(IDNO).size(), 2u);
    again.click(IDC_QUIT);
    EXPECT_EQ(again.waitForExit(), 0);
    EXPECT_EQ(loads(), "");
}

}  // namespace
