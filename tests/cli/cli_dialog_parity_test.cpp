// The command line runs the dialog's job: for the same choices, the same bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/dialog_job_fixture.h"
#include "support/patcher_fixture.h"
#include "support/test_files.h"
#include "support/unopenable_file.h"

namespace {

using testing_support::readFile;

using CliDialogParityTest = DialogJobFixture;

// Each case is run twice over a fresh sample folder, once through the dialog's controls and once
// through the command line, and the two patched copies are compared byte for byte.
TEST_F(CliDialogParityTest, TheCommandLineWritesTheDialogsBytes) {
    struct Case {
        const char* what;
        int edition;
        std::int32_t version;
        std::int32_t resolution;
        bool slow;
        std::int32_t value;
        std::vector<std::string> args;
    };
    // Arguments left out must come to the same as the dialog's fields: with no -r the run has to
    // match resolution 2, with no -E it has to find the edition itself, and -w alone has to match
    // a value of 40000.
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
        startOver(c.edition);
        select(c.version, c.resolution, c.slow, c.value);
        const std::vector<std::string> shown = patch();
        // A single box that begins with the success text means that the job finished, so the copy
        // read next is a complete one.
        ASSERT_EQ(shown.size(), 1u);
        ASSERT_EQ(shown[0].rfind("Patch successfully applied!", 0), 0u) << shown[0];
        const std::string fromDialog = readFile("Kesmora.exe.000.exe");

        // Without a fresh folder the dialog's copy would still hold serial 000, and the command
        // line would write 001 while the old file was compared with itself.
        folder.startOver(c.edition);
        ASSERT_EQ(testing_support::runKesmoraPatch(c.args).status, 0);
        const std::string fromCli = readFile("Kesmora.exe.000.exe");
        EXPECT_EQ(fromCli, fromDialog);
        // Equal bytes alone would also pass if both front ends skipped the edits, so the result
        // must differ from the main patch on its own.
        EXPECT_NE(fromCli, sample::mainPatchedBytes(c.edition));
    }
}

// A name that something has, even what cannot be opened, is skipped by both: each names the
// file that it made, the next free one.
TEST_F(CliDialogParityTest, BothSkipANameThatSomethingHasAndNameTheFileMade) {
    namespace fs = std::filesystem;
    const char kTaken[] = "Kesmora.exe.000.exe";
    const std::string kMade = "Kesmora.exe.001.exe";
    for (const bool unopenable : {false, true}) {
        SCOPED_TRACE(unopenable ? "a file that cannot be opened" : "a folder");
        // The folder needs no holder, so that branch returns a null pointer of the type that the
        // other branch returns.
        const auto takeName = [&] {
            if (!unopenable) {
                fs::create_directory(kTaken);
                return std::unique_ptr<testing_support::UnopenableFile>();
            }
            testing_support::writeFile(kTaken, "another program's");
            return std::make_unique<testing_support::UnopenableFile>(kTaken);
        };
        startOver(0);
        select(0);
        std::unique_ptr<testing_support::UnopenableFile> holder = takeName();
        EXPECT_EQ(patch(), std::vector<std::string>{testing_support::successMessageFor(kMade)});
        // Released here because the later assignment calls takeName before it destroys the old
        // holder, so two holds on one name would overlap.
        holder.reset();
        const std::string fromDialog = readFile(kMade);

        folder.startOver(0);
        holder = takeName();
        const testing_support::CliRun run = testing_support::runKesmoraPatch({"-E", "us"});
        EXPECT_EQ(run.status, 0);
        // Standard output carries the dialog's message, then the name of the new file on a line of
        // its own.
        EXPECT_EQ(run.out, testing_support::successMessageFor(kMade) + "\n" + kMade + "\n");
        holder.reset();
        EXPECT_EQ(readFile(kMade), fromDialog);
    }
}

}  // namespace
