/*
 * Makes the path absolute before splitting it: "C:\a.txt" gives "C:", which then regains its
 * backslash.
 */
#include "files/path_parts.h"

#include "files/file_system.h"
#include "files/platform.h"

std::string fullFolderOf(const std::string& path) {
    std::string folder = folderOf(fileSystem::absolutePath(path));
    if (kWindows && folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}
