#include "support/command_line_fixture.h"

namespace testing_support {

CliRun CommandLineFixture::runChangingNothing(const std::vector<std::string>& args) const {
    const FolderSnapshot before = folder.snapshot();
    const CliRun run = runKesmoraPatch(args);
    EXPECT_EQ(folderChanges(before, folder.snapshot()), std::vector<std::string>{});
    return run;
}

}  // namespace testing_support
