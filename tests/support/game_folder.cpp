#include "support/game_folder.h"

#include <gtest/gtest.h>

#include "sample/sample_game.h"

namespace testing_support {

GameFolder::GameFolder() : cwd_(dir_.path()) {}

void GameFolder::startOver(int edition) const {
    empty();
    // Through the working folder: the sample's writer takes a path in the system's narrow
    // encoding, which may not hold the temporary folder's name.
    ASSERT_TRUE(sample::writeSampleGame(".", edition));
}

void GameFolder::empty() const {
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.path()))
        fs::remove_all(entry.path());
}

}  // namespace testing_support
