#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

// One run of the command line, in this process, with what it printed.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs kesmora-patch with `args` (without the program name) in the working folder.
CliRun runKesmoraPatch(const std::vector<std::string>& args);

// Every file of a folder, by name, with its bytes.
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot folderSnapshot(const std::string& folder);

// What differs between two snapshots, one "added NAME", "removed NAME" or "changed NAME" per
// file; empty when they are equal. Failures name the files instead of printing their bytes.
std::vector<std::string> folderChanges(const FolderSnapshot& before, const FolderSnapshot& after);

}  // namespace testing_support
