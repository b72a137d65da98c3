// What KesmoraPatcher.exe shows after a failed job's own messages, under Wine, driven as a
// player drives it: what the executable is, and, in a folder that takes no new files, the offer
// to start again as administrator. The read-only folder is the one that
// tools/with-read-only-view mounts (root may write anywhere else).
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "patcher_driver.h"
#include "sample/sample_game.h"
#include "support/folder_snapshot.h"
#include "support/test_files.h"
#include "support/unopenable_file.h"
#include "ui/control_ids.h"
#include "wine_paths.h"

namespace {

namespace fs = std::filesystem;
using testing_support::folderSnapshot;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

// The edition's number is the index into both arrays, and the same number goes to the sample game.
// Their order must therefore agree with the sample's, and each needs an entry for every edition
// below sample::kEditionCount.
const int kEditionButtons[] = {IDC_US_102D, IDC_UK_102E, IDC_GR_102D, IDC_FR_102D, IDC_BIG5};
const char* const kButtonLabels[] = {"US 1.02D", "UK 1.02E", "GR 1.02D", "FR 1.02D", "Big5"};
const std::string kCopyNote =
    "\n\nKesmora.exe.000.exe is an unchanged copy of Kesmora.exe: you can delete it.";

// The messages of a job whose edition does not fit the executable, in the order shown. Only the
// last one, the explanation, differs between the tests.
Messages mismatchThen(const std::string& explanation) {
    return {"Patch 1: patch did not match data from file", "Failed to apply patch", explanation};
}

class AfterFailureE2eTest : public ::testing::Test {
protected:
    // The sample game of `edition`, with the program beside it, in a folder of its own.
    std::string game(const std::string& name, int edition, const std::string& base) {
        const fs::path folder = fs::u8path(base) / fs::u8path(name);
        fs::create_directories(folder);
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void. The same holds for start() and quit()'s callers see its failures as
        // non-fatal too.
        EXPECT_TRUE(sample::writeSampleGame(folder.u8string(), edition));
        fs::copy_file(KESMORA_PATCHER_EXE, folder / "KesmoraPatcher.exe",
                      fs::copy_options::overwrite_existing);
        return folder.u8string();
    }
    static std::unique_ptr<PatcherDriver> start(const std::string& folder,
                                                const std::string& arguments = "") {
        auto driver =
            std::make_unique<PatcherDriver>(folder + "\\KesmoraPatcher.exe", folder, arguments);
        EXPECT_NE(driver->dialog(), nullptr) << "the main dialog did not appear";
        return driver;
    }
    static void quit(PatcherDriver& driver) {
        driver.click(IDC_QUIT);
        EXPECT_EQ(driver.waitForExit(), 0);
    }

    TempDir dir;
};

TEST_F(AfterFailureE2eTest, EachEditionsExecutableWithAnotherChosenNamesItsButton) {
    for (int edition = 0; edition < sample::kEditionCount; ++edition) {
        // The next edition, the last one wrapping round to the first, so that the chosen button is
        // a wrong one each time.
        const int chosen = (edition + 1) % sample::kEditionCount;
        SCOPED_TRACE(std::string(kButtonLabels[edition]) + " as " + kButtonLabels[chosen]);
        // Each edition gets a folder named after its section, so no round finds the files of an
        // earlier one.
        const std::string folder =
            game(sample::sectionName(edition), edition, dir.path().u8string());
        auto driver = start(folder);
        driver->click(kEditionButtons[chosen]);
        const std::string button = kButtonLabels[edition];
        EXPECT_EQ(driver->patch(),
                  mismatchThen("This Kesmora.exe is the " + button + " edition: choose " + button +
                               " and press Patch again." + kCopyNote));
        // As it says.
        driver->click(kEditionButtons[edition]);
        // The second job runs in the same dialog, so this also shows that a failed job leaves the
        // program able to do the next. Success is a single message, of which only the beginning is
        // compared.
        const Messages shown = driver->patch();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].rfind("Patch successfully applied!", 0), 0u) << shown[0];
        quit(*driver);
    }
}

TEST_F(AfterFailureE2eTest, ACopyThatTheDialogMadeIsAlreadyPatchedWithItsSettings) {
    // Edition 2 is GR 1.02D in the arrays above, so the first job fits its executable and
    // succeeds.
    const std::string folder = game("copy", 2, dir.path().u8string());
    auto driver = start(folder);
    driver->click(IDC_GR_102D);
    driver->click(IDC_RES_1280X1024);
    driver->click(IDC_SLOW_WORLD_MAP);
    ASSERT_EQ(driver->patch().size(), 1u);
    // The rename replaces the original, so the next job reads the patched copy under the
    // original's name.
    fs::rename(fs::u8path(folder) / "Kesmora.exe.000.exe", fs::u8path(folder) / "Kesmora.exe");

    // Another edition is chosen now, so the GR 1.02D in the expected message cannot come from the
    // button that is pressed.
    driver->click(IDC_FR_102D);
    EXPECT_EQ(driver->patch(),
              mismatchThen("Kesmora.exe is already patched: [GR 1.02D] at 1280x1024, world map "
                           "slowed to 40000. Patch the original Kesmora.exe instead." +
                           kCopyNote));
    quit(*driver);
}

// A file of the job that another program holds without sharing (this test, to the dialog): the
// job's own message says only that it was not found, and the box after it names the file with
// Windows's reason.
TEST_F(AfterFailureE2eTest, AFileHeldByAnotherProgramIsNamedWithItsReason) {
    const std::string folder = game("held", 0, dir.path().u8string());
    auto driver = start(folder);
    for (const auto& f : testing_support::kJobFileMessages) {
        SCOPED_TRACE(f.file);
        const HANDLE held =
            CreateFileW((fs::u8path(folder) / f.file).wstring().c_str(), GENERIC_READ, 0, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const Messages shown = driver->patch();
        CloseHandle(held);
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0], f.jobSays);
        EXPECT_EQ(shown[1].rfind("Error reading " + std::string(f.file) + ": ", 0), 0u) << shown[1];
        EXPECT_GT(shown[1].size(), std::string("Error reading : ").size() + 20) << shown[1];
    }
    // Let go, the same job succeeds.
    const Messages shown = driver->patch();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Patch successfully applied!", 0), 0u) << shown[0];
    quit(*driver);
}

// A patch file named after a device (COM1 is in every folder) or a folder: the dialog answers
// at once, names it and what it is, and still answers afterwards.
TEST_F(AfterFailureE2eTest, APatchFileThatIsNoFileIsRefusedAndNamed) {
    const std::string folder = game("device", 0, dir.path().u8string());
    fs::create_directory(fs::u8path(folder) / "sub");
    const auto before = folderSnapshot(folder);
    for (const char* name : {"COM1", "sub"}) {
        SCOPED_TRACE(name);
        auto driver = start(folder, name);
        const auto started = std::chrono::steady_clock::now();
        const Messages shown = driver->patch();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_EQ(shown,
                  (Messages{"Could not find file: " + std::string(name),
                            "Error reading " + std::string(name) + ": " +
                                (name == std::string("sub") ? "is a folder" : "is not a file")}));
        quit(*driver);
    }
    EXPECT_EQ(testing_support::folderChanges(before, folderSnapshot(folder)),
              std::vector<std::string>{});
}

TEST_F(AfterFailureE2eTest, AFolderThatTakesNoNewFilesOffersToStartAgainAsAdministrator) {
    // The view gives two paths to one folder: the game is written through the writable one, and
    // the program runs through the read-only one.
    const ReadOnlyView view = readOnlyView();
    if (!view.available()) GTEST_SKIP() << "no read-only folder here (tools/with-read-only-view)";
    const std::string name = "My Game";
    const std::string written = game(name, 0, view.writable);
    // The space in the file's name makes the quotes in the arguments matter: a restart that lost
    // them would split the name in two.
    writeFile(written + "/patch data.ini", readFile(written + "/patchData.ini"));
    // Taken after the last file is set up, so that any later difference comes from the program.
    const auto before = folderSnapshot(written);
    const std::string folder = view.readOnly + "\\" + name;
    const std::string arguments = "ignored \"patch data.ini\"";
    const Messages refused = {
        "Error copying data to new executable",
        "The folder " + folder +
            " does not accept new files, so the patched copy cannot be made there. Run Kesmora "
            "Patcher as administrator, or keep the game in a folder outside Program Files.\n\n"
            "Start Kesmora Patcher again as administrator?"};

    auto driver = start(folder, arguments);
    EXPECT_EQ(driver->patch(IDNO), refused);
    // A modal message box disables its owner, so an enabled dialog shows that the program is back
    // in use after No.
    EXPECT_TRUE(IsWindowEnabled(driver->dialog()));
    // Nothing signals that a copy will not come, so the absence is judged over a limited time. The
    // copy that is expected further down gets 30 seconds.
    EXPECT_EQ(PatcherDriver::waitForOtherMainDialog(driver->processId(), std::chrono::seconds(3)),
              nullptr)
        << "No started another copy";

    EXPECT_EQ(driver->patch(IDYES), refused);
    // After Yes the first program ends by itself, with status 0. Its process id still serves below
    // to tell its dialog from the new one.
    EXPECT_EQ(driver->waitForExit(), 0);
    PatcherDriver again(
        PatcherDriver::waitForOtherMainDialog(driver->processId(), std::chrono::seconds(30)));
    ASSERT_NE(again.dialog(), nullptr) << "no copy started as administrator";
    EXPECT_EQ(again.commandLine(), "\"" + folder + "\\KesmoraPatcher.exe\" " + arguments);
    // The final backslash counts: paths compare element by element, and one that ends in a
    // separator has an empty last element.
    EXPECT_EQ(fs::u8path(again.workingFolder()), fs::u8path(folder + "\\"));
    // The same arguments in the same folder: the same patch file and target, the same answer.
    EXPECT_EQ(again.patch(IDNO), refused);
    quit(again);
    // Compared through the writable path: neither the refused jobs nor the restart left or changed
    // a file.
    EXPECT_EQ(folderSnapshot(written), before);
}

}  // namespace
