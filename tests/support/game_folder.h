#pragma once

#include <string>
#include <vector>

#include "support/folder_snapshot.h"
#include "support/test_files.h"

namespace testing_support {

// A fresh folder of the test's own, made the working folder for the life of the object, as a
// player's game folder is when a front end runs its job there. A test writes a game into it:
// most often the sample game of an edition, afresh for each of its cases.
class GameFolder {
public:
    GameFolder();

    // A fresh start: the folder emptied, then Kesmora.exe of `edition`, patchData.ini and
    // customOffsets.ini of the sample game written into it. A file that cannot be written
    // fails the test.
    void startOver(int edition) const;
    // Removes everything in the folder.
    void empty() const;

    const fs::path& path() const { return dir_.path(); }
    // The path of `name` (UTF-8) in the folder, as UTF-8.
    std::string file(const std::string& name) const { return dir_.file(name); }
    // The names in the folder, sorted.
    std::vector<std::string> names() const { return namesIn(dir_.path()); }
    FolderSnapshot snapshot() const { return folderSnapshot(dir_.path().u8string()); }

private:
    TempDir dir_;
    WorkingDirectory cwd_;
};

}  // namespace testing_support
