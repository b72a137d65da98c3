// Folders named in any language, and deeper than Windows's legacy limit of 260 characters: every
// file operation reaches the file that its UTF-8 name names, on every platform.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/patcher.h"
#include "files/file_open.h"
#include "files/path_parts.h"
#include "files/platform.h"
#include "files/staged_file.h"
#include "support/patcher_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::exists;
using testing_support::kNameInThreeScripts;
using testing_support::readFile;
using testing_support::recordMessage;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

// What the command line asks before a dry run's promise: the name, then its folder.
int newFileError(const char* path) {
    if (const int why = newNameError(path)) return why;
    return folderNewFileError(folderOf(path));
}

// Folder names deep enough that a file in the last one passes 260 characters.
std::vector<std::string> deepNames(const std::string& last) {
    // Five folders of 48 characters with their separators make 245, "last" makes 249 and
    // "/Kesmora.exe" 261, so the limit is passed even before the test's own folder is added in
    // front. Each single name stays short, so only the whole path is long.
    std::vector<std::string> names(6, std::string(48, 'd'));
    names.back() = last;
    return names;
}

struct Place {
    const char* what;
    std::vector<std::string> names;  // folders, one inside the other
};

const Place kPlaces[] = {
    {"named in three scripts", {kNameInThreeScripts}},
    {"deeper than 260 characters", deepNames("last")},
    {"both", deepNames(kNameInThreeScripts)},
};

class FileNamesTest : public testing_support::PatcherFixture {
protected:
    // Makes the folders, one inside the other, under the test's folder; their path as UTF-8.
    std::string folder(const std::vector<std::string>& names) const {
        fs::path path = dir.path();
        // The names are UTF-8 and must go through u8path: on Windows a path made from a plain
        // std::string is read in the active code page, which would name other folders.
        for (const std::string& name : names)
            path /= fs::u8path(name);
        // Folders that already exist are left as they are, so a test may call this more than once
        // under the same root.
        fs::create_directories(path);
        return path.u8string();
    }
    static std::string inside(const std::string& folder, const std::string& name) {
        return (fs::u8path(folder) / fs::u8path(name)).u8string();
    }
};

// The steps build on each other: the file published first is the one that blocks the second
// publish, is read back, makes the new-file check fail and is removed at last.
TEST_F(FileNamesTest, EveryFileOperationReachesItsFile) {
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.what);
        const std::string name = inside(folder(place.names), "Kesmora.exe");
        if (place.names.size() > 1) {
            EXPECT_GT(name.size(), 260u);
        }

        {
            StagedFile staged;
            ASSERT_TRUE(staged.create(name).ok());
            EXPECT_TRUE(writeAt(staged.stream(), 0, "abcd", 4).ok());
            // Overwrites one byte in the middle, so "abcd" must become "aXcd"; a write that
            // ignored its offset would give another text.
            EXPECT_TRUE(writeAt(staged.stream(), 1, "X", 1).ok());
            IoStatus status;
            EXPECT_EQ(staged.publish(name, status), fileSystem::Naming::named);
        }
        {
            StagedFile again;
            ASSERT_TRUE(again.create(name).ok());
            IoStatus status;
            // The name is in use by now, so publishing must refuse it. Nothing was written to this
            // second file, so the "aXcd" read below also proves that the first one was not
            // replaced.
            EXPECT_EQ(again.publish(name, status), fileSystem::Naming::taken);
        }

        std::FILE* reading = openForReading(name.c_str());
        ASSERT_NE(reading, nullptr);
        char bytes[4] = {};
        std::size_t got = 0;
        EXPECT_TRUE(readAt(reading, 0, bytes, 4, got).ok());
        EXPECT_EQ(got, 4u);
        // Closed before the removal below, since Windows can refuse to delete a file that is still
        // open.
        std::fclose(reading);
        EXPECT_EQ(std::string(bytes, 4), "aXcd");
        EXPECT_EQ(readFile(name), "aXcd");

        EXPECT_EQ(newFileError(name.c_str()), EEXIST);
        HeldFileWait wait;
        EXPECT_TRUE(fileSystem::removeFile(name, wait).ok());
        EXPECT_FALSE(exists(name));
        EXPECT_EQ(openForReading(name.c_str()), nullptr);
    }
}

TEST_F(FileNamesTest, APatchJobInSuchAFolderMakesItsFileThere) {
    for (const Place& place : kPlaces) {
        SCOPED_TRACE(place.what);
        const std::string where = folder(place.names);
        const std::string exe = inside(where, "Kesmora.exe");
        const std::string patches = inside(where, "patchData.ini");
        writeFile(exe, target);
        writeFile(patches, "[S]\n" + lineAt(0x10, "\x01"));
        testing_support::recordedMessages().clear();
        {
            const JobOutcome patcher =
                testing_support::runPatcher(exe.c_str(), patches.c_str(), "S", nullptr, 0);
            EXPECT_TRUE(patcher.succeeded());
        }
        // The message names the new file exactly as the target was named.
        const std::string made = exe + ".000.exe";
        EXPECT_EQ(messages(), Messages{testing_support::successMessageFor(made)});
        EXPECT_EQ(readFile(made), patched(0x10, "\x01"));
        EXPECT_EQ(readFile(exe), target);

        testing_support::recordedMessages().clear();
        const std::string missing = inside(where, "\xD0\x98.ini");
        testing_support::runPatcher(exe.c_str(), missing.c_str(), "S");
        EXPECT_EQ(messages(), Messages{"Could not find file: " + missing});
    }
}

TEST_F(FileNamesTest, ANewFileCheckSaysWhyNoFileCouldBeMade) {
    const std::string world = folder({kNameInThreeScripts});
    writeFile(inside(world, "file"), "");
    fs::create_directory(fs::u8path(inside(world, "folder")));
    const struct {
        const char* what;
        std::string path;
        int error;
    } cases[] = {
        {"a free name", inside(world, "Kesmora.exe.000.exe"), 0},
        {"a free name, far down",
         inside(folder(deepNames(kNameInThreeScripts)), "Kesmora.exe.000.exe"), 0},
        {"a file of that name", inside(world, "file"), EEXIST},
        {"a folder of that name", inside(world, "folder"), EEXIST},
        {"in a folder that is not there", inside(inside(world, "gone"), "x"), ENOENT},
        {"a free name in the working folder", "Kesmora.exe.000.exe", 0},
        {"a name as long as a name can be", inside(world, std::string(255, 'k')), 0},
        {"a name one longer", inside(world, std::string(256, 'k')), ENAMETOOLONG},
        {"a name one longer, far down", inside(folder(deepNames("long")), std::string(256, 'k')),
         ENAMETOOLONG},
#if !defined(_WIN32)
        {"in a file", inside(inside(world, "file"), "x"), ENOTDIR},
#endif
    };
    const testing_support::WorkingDirectory cwd(fs::u8path(world));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = std::distance(fs::directory_iterator(fs::u8path(world)), {});
        EXPECT_EQ(newFileError(c.path.c_str()), c.error);
        EXPECT_EQ(std::distance(fs::directory_iterator(fs::u8path(world)), {}), before);
        if (c.error == 0) {
            EXPECT_FALSE(exists(c.path));
        }
    }
}

// Windows drops the dots and spaces that end a path's last name; other systems keep them.
TEST(NameAsOpenedTest, IsTheNameThatTheSystemOpens) {
    const struct {
        const char* given;
        const char* onWindows;
    } cases[] = {
        {"Kesmora.exe", "Kesmora.exe"},
        {"Kesmora.exe.", "Kesmora.exe"},
        {"Kesmora.exe. . ", "Kesmora.exe"},
        {"game/Kesmora.exe..", "game/Kesmora.exe"},
        {"game.\\Kesmora.exe ", "game.\\Kesmora.exe"},
        {"Kesmora .exe", "Kesmora .exe"},
        {"..", ".."},
        {"game/.", "game/."},
        {"\\\\?\\C:\\game\\Kesmora.exe.", "\\\\?\\C:\\game\\Kesmora.exe."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(nameAsOpened(c.given), kWindows ? c.onWindows : c.given) << c.given;
    }
}

}  // namespace
