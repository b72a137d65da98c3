#include "support/unopenable_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace testing_support {

namespace {

#if !defined(_WIN32)
std::string keptAside(const std::string& path) {
    return path + ".kept-aside";
}
#endif

}  // namespace

UnopenableFile::UnopenableFile(std::string path) : path_(std::move(path)) {
#if defined(_WIN32)
    handle_ = CreateFileW(std::filesystem::u8path(path_).wstring().c_str(), GENERIC_READ, 0,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
#else
    std::filesystem::rename(path_, keptAside(path_));
    std::filesystem::create_symlink(std::filesystem::path(path_).filename(), path_);
#endif
}

UnopenableFile::~UnopenableFile() {
#if defined(_WIN32)
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
#else
    std::filesystem::remove(path_);
    std::filesystem::rename(keptAside(path_), path_);
#endif
}

std::string UnopenableFile::reason() {
#if defined(_WIN32)
    return std::strerror(EACCES);
#else
    return std::strerror(ELOOP);
#endif
}

}  // namespace testing_support
