#pragma once

#include <string>

#include "files/platform.h"

// Splitting a path at its last separator ('/', and '\' on Windows) into folder and name.

inline std::string::size_type lastSeparator(const std::string& path) {
    return kWindows ? path.find_last_of("/\\") : path.rfind('/');
}

// "." for a bare name; "/" for a name at the root.
inline std::string folderOf(const std::string& path) {
    const std::string::size_type at = lastSeparator(path);
    if (at == std::string::npos) return ".";
    return path.substr(0, at == 0 ? 1 : at);
}

inline std::string fileNameOf(const std::string& path) {
    const std::string::size_type at = lastSeparator(path);
    return at == std::string::npos ? path : path.substr(at + 1);
}

// The folder of `path`, made absolute for the player ("C:\Games\Kesmora", "/home/a"). A
// drive's root keeps its separator ("C:\").
std::string fullFolderOf(const std::string& path);

// `path` as the system opens it: on Windows without the dots and spaces that end its last
// name, which Windows drops ("Kesmora.exe." opens Kesmora.exe); elsewhere `path` itself. A
// last name of dots and spaces alone ("..") and a path that the system takes literally
// ("\\?\...") stay as they are.
std::string nameAsOpened(const std::string& path);
