/*
 * Reads a folder into a map from name to contents and compares two such maps, so that a test can
 * take one before and one after an operation and see what it did to the files.
 */
#include "support/folder_snapshot.h"

#include <filesystem>

#include "support/test_files.h"

namespace testing_support {

FolderSnapshot folderSnapshot(const std::string& folder) {
    FolderSnapshot files;
    // Subfolders are not entered. The map sorts by name, so the order of the directory listing has
    // no effect.
    for (const auto& entry : fs::directory_iterator(fs::u8path(folder))) {
        // A folder or a link to nowhere stands for a name taken, and has no bytes to compare.
        files[entry.path().filename().u8string()] =
            entry.is_regular_file() ? readFile(entry.path().u8string()) : "(not a file)";
    }
    return files;
}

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
    // Names that are gone cannot turn up in the first loop, so removals come last: a and b before,
    // a changed b and a new c after, give "changed b", "added c", "removed a".
    for (const auto& file : before) {
        if (!after.count(file.first)) changes.push_back("removed " + file.first);
    }
    return changes;
}

}  // namespace testing_support
