#include "wine_paths.h"

#include <cstdlib>

namespace {

// A folder named by a variable of the environment, as a Windows path; empty when it is unset.
std::string windowsFolderOf(const char* variable) {
    const char* path = std::getenv(variable);
    return path && *path ? windowsPathOfUnix(path) : std::string();
}

}  // namespace

std::string windowsPathOfUnix(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/') c = '\\';
    }
    return windows;
}

ReadOnlyView readOnlyView() {
    return {windowsFolderOf("KESMORA_READ_ONLY_VIEW"), windowsFolderOf("KESMORA_WRITABLE")};
}
