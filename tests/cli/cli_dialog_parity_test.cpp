// The command line runs the dialog's job: for the same choices, the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/fake_window_system.h"
#include "support/test_files.h"
#include "ui/dialog_selections.h"
#include "ui/do_patch.h"
#include "ui/window_system.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::WorkingDirectory;

// Runs each case twice on fresh copies of the same sample game, first through the dialog's globals
// and doPatch, then through the command line, and compares the two patched files.
TEST(CliDialogParityTest, TheCommandLineWritesTheDialogsBytes) {
    struct Case {
        const char* what;
        int edition;
        std::int32_t version;
        std::int32_t resolution;
        bool slow;
        std::int32_t value;
        std::vector<std::string> args;
    };
    // Cases without -r use resolution index 2, so they also check the command line's default; -w
    // without a number likewise has to mean 40000.
    const Case cases[] = {
        {"US detected, 1280x1024, slow world map", 0, 0, 3, true, 40000, {"-r", "1280x1024", "-w"}},
        {"UK given, 640x480", 1, 1, 0, false, 40000, {"-E", "uk", "-r", "640x480"}},
        {"GR with moved offsets, 1600x1200, slow at 2000000",
         2,
         2,
         4,
         true,
         2000000,
         {"-E", "GR 1.02D", "-r", "1600x1200", "--slow-world-map=2000000"}},
        {"FR detected, 800x600", 3, 3, 1, false, 40000, {"--resolution", "800x600"}},
        {"Big5 given", 4, 4, 2, false, 40000, {"-E", "big5"}},
        {"Big5 detected gets the Big5 edit bytes", 4, 4, 2, false, 40000, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dialogFolder;
        {
            // The inner block ends this working directory before the command line's begins, while
            // dialogFolder lives on so that its result can be read later.
            WorkingDirectory cwd(dialogFolder.path());
            ASSERT_TRUE(sample::writeSampleGame(".", c.edition));
            // Messages recorded by the previous case would otherwise break the count of exactly
            // one below.
            fakeWindowSystem::reset();
            g_version = c.version;
            g_resolution = c.resolution;
            g_slowWorldMap = c.slow ? 1 : 0;
            g_worldMapValue = c.value;
            doPatch("patchData.ini");
            const std::vector<std::string> shown = fakeWindowSystem::messageTexts();
            ASSERT_EQ(shown.size(), 1u);
            // rfind with position 0 tests only the start of the text, so whatever follows the
            // success line may vary.
            ASSERT_EQ(shown[0].rfind("Patch successfully applied!", 0), 0u) << shown[0];
        }
        TempDir cliFolder;
        WorkingDirectory cwd(cliFolder.path());
        ASSERT_TRUE(sample::writeSampleGame(".", c.edition));
        ASSERT_EQ(testing_support::runKesmoraPatch(c.args).status, 0);

        const std::string fromCli = readFile("Kesmora.exe.000.exe");
        EXPECT_EQ(fromCli, readFile(dialogFolder.file("Kesmora.exe.000.exe")));
        // Equal files alone could mean that both runs skipped the edits; this shows that something
        // changed beyond the main patch.
        EXPECT_NE(fromCli, sample::mainPatchedBytes(c.edition));
    }
}

}  // namespace
