/*
 * Lets tests drive the command line inside their own process and compare folders before and after.
 * Runs collect standard output, errors and exit status through string streams; snapshots map file
 * names to bytes, and comparing two of them gives short lines of text.
 */
#include "cli_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/run_cli.h"
#include "support/test_files.h"

namespace testing_support {

CliRun runKesmoraPatch(const std::vector<std::string>& args) {
    std::vector<const char*> argv{"kesmora-patch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    std::ostringstream out;
    std::ostringstream err;
    const int status = runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    return CliRun{status, out.str(), err.str()};
}

bool parseKesmoraPatchArgs(const std::vector<std::string>& args, CliOptions& options,
                           std::string& error) {
    std::vector<const char*> argv{"kesmora-patch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parseCliOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// The runs share one working folder and go in order, so a later one sees the files that an earlier
// one left.
void expectRuns(const std::vector<ExpectedRun>& runs) {
    for (const ExpectedRun& expected : runs) {
        SCOPED_TRACE(::testing::PrintToString(expected.args));
        const CliRun run = runKesmoraPatch(expected.args);
        EXPECT_EQ(run.out, expected.out);
        EXPECT_EQ(run.err, expected.err);
        EXPECT_EQ(run.status, expected.status);
    }
}

// Looks at the folder's own entries only and does not descend into subfolders.
FolderSnapshot folderSnapshot(const std::string& folder) {
    FolderSnapshot files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // A folder or a link to nowhere stands for a name taken, and has no bytes to compare.
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? readFile(entry.path().string()) : "(not a file)";
    }
    return files;
}

// Additions and changes come first in name order, then removals. From {a: 1, b: 2} to {b: 3, c: 4}
// the result is "changed b", "added c", "removed a".
std::vector<std::string> folderChanges(const FolderSnapshot& before, const FolderSnapshot& after) {
    std::vector<std::string> changes;
    for (const auto& file : after) {
        const auto old = before.find(file.first);
        if (old == before.end()) {
            changes.push_back("added " + file.first);
        } else if (old->second != file.second) {
            changes.push_back("changed " + file.first);
        }
    }
    for (const auto& file : before) {
        if (!after.count(file.first)) changes.push_back("removed " + file.first);
    }
    return changes;
}

}  // namespace testing_support
