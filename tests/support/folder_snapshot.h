#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

// Every file of a folder (a UTF-8 path), by its name in UTF-8, with its bytes; a name that is
// not a file (a folder, a link to nowhere) with "(not a file)".
using FolderSnapshot = std::map<std::string, std::string>;
FolderSnapshot folderSnapshot(const std::string& folder);

// What differs between two snapshots, one "added NAME", "removed NAME" or "changed NAME" per
// file; empty when they are equal. Failures name the files instead of printing their bytes.
std::vector<std::string> folderChanges(const FolderSnapshot& before, const FolderSnapshot& after);

}  // namespace testing_support
