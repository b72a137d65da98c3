#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/game_folder.h"

namespace testing_support {

// kesmora-patch run in this process, in a folder of the test's own where it puts the sample
// game.
class CommandLineFixture : public ::testing::Test {
protected:
    // Runs kesmora-patch with `args`, and checks that the run added, removed and changed no
    // file of the folder.
    CliRun runChangingNothing(const std::vector<std::string>& args) const;

    GameFolder folder;
};

}  // namespace testing_support
