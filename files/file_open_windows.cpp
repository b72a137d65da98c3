// files/file_open.h on Windows: every path goes through the wide API, so no code page stands
// between a name and its file. The new-file check tries names of its own.
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>
#include <random>
#include <string>

#include "files/file_open_system.h"
#include "files/windows_path.h"

namespace fileOpenSystem {

namespace {

// Fails with EILSEQ for a path that is not UTF-8: it names no file.
bool wideName(const char* path, std::wstring& name) {
    if (windowsPath(path, name)) return true;
    errno = EILSEQ;
    return false;
}

// True if the last name of the wide path `name` is longer than the names its volume takes.
// Windows would refuse such a name only once a file is made with it, and Wine then says
// that the file is not found.
bool tooLongForItsVolume(const std::wstring& name) {
    const std::wstring::size_type separator = name.find_last_of(L"\\/");
    const std::wstring::size_type length =
        separator == std::wstring::npos ? name.size() : name.size() - separator - 1;
    wchar_t volume[MAX_PATH + 1];
    DWORD longestName = 0;
    if (!GetVolumePathNameW(name.c_str(), volume, MAX_PATH + 1) ||
        !GetVolumeInformationW(volume, nullptr, 0, nullptr, &longestName, nullptr, nullptr, 0)) {
        // Nothing to compare with: the name is left to the system.
        return false;
    }
    return length > longestName;
}

// Seeks to any offset, beyond 2 GiB too.
int seekFile(std::FILE* file, std::uint64_t offset) {
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET);
}

}  // namespace

std::FILE* openRegular(const char* path, NotAFile& found) {
    found = NotAFile::no;
    std::wstring name;
    if (!wideName(path, name)) return nullptr;
    SetLastError(ERROR_SUCCESS);
    std::FILE* stream = _wfopen(name.c_str(), L"rb");
    if (stream) {
        // A device (COM1, AUX, CON) or a pipe opens like a file, and its reads may wait for
        // ever. A folder never opens this way.
        if (GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)))) ==
            FILE_TYPE_DISK) {
            return stream;
        }
        std::fclose(stream);
        found = NotAFile::other;
        return nullptr;
    }
    // A name no Windows file can have ('<', '|', '"', a control character) names no existing
    // file: report ENOENT, as POSIX would.
    if (errno == EINVAL && GetLastError() == ERROR_INVALID_NAME) errno = ENOENT;
    // Windows refuses a folder with EACCES.
    if (errno == EACCES) {
        const DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            found = NotAFile::folder;
        }
    }
    return nullptr;
}

int nameError(const char* path) {
    std::wstring name;
    if (!wideName(path, name)) return errno;
    if (tooLongForItsVolume(name)) return ENAMETOOLONG;
    if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) return EEXIST;
    switch (GetLastError()) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            // A missing folder is left to folderError to report.
            return 0;
        case ERROR_ACCESS_DENIED:
            return EACCES;
        default:
            // Something has the name but cannot even be looked at.
            return EEXIST;
    }
}

int folderError(const std::string& folder) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<unsigned> number(0, 0xFFFFFF);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char probe[32];
        std::snprintf(probe, sizeof probe, "\\kesmora-probe-%06x.tmp", number(random));
        std::wstring name;
        if (!wideName((folder + probe).c_str(), name)) return errno;
        // _O_TEMPORARY: the system deletes the probe on close, or however the process ends.
        const int fd =
            _wopen(name.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEMPORARY | _O_BINARY,
                   _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            _close(fd);
            return 0;
        }
        // A taken name says nothing about the folder: try another.
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

int readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size, std::size_t& got) {
    if (seekFile(file, offset) != 0) return errno;
    got = std::fread(into, 1, size, file);
    const bool failed = std::ferror(file) != 0;
    const int code = errno;
    std::clearerr(file);
    return failed ? code : 0;
}

int writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size) {
    if (seekFile(file, offset) != 0 || std::fwrite(from, 1, size, file) != size ||
        std::fflush(file) != 0) {
        const int code = errno;
        std::clearerr(file);
        return code;
    }
    return 0;
}

bool fileSize(std::FILE* file, std::uint64_t& size) {
    struct _stat64 info;
    if (_fstat64(_fileno(file), &info) != 0) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

}  // namespace fileOpenSystem
