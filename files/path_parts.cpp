#include "files/path_parts.h"

#include "files/file_system.h"
#include "files/platform.h"

std::string fullFolderOf(const std::string& path) {
    std::string folder = folderOf(fileSystem::absolutePath(path));
    if (kWindows && folder.size() == 2 && folder[1] == ':') folder += '\\';
    return folder;
}

std::string nameAsOpened(const std::string& path) {
    if (!kWindows || path.rfind("\\\\?\\", 0) == 0) return path;
    const std::string::size_type nameStart = lastSeparator(path) + 1;
    std::string::size_type end = path.size();
    while (end > nameStart && (path[end - 1] == '.' || path[end - 1] == ' '))
        --end;
    return end == nameStart ? path : path.substr(0, end);
}
