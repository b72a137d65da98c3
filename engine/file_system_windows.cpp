// The file system layer on Windows: the new file has a temporary name and is held open without
// delete sharing for anyone who wants it exclusively, then MoveFileExW names it, never
// replacing a file and writing through. The only file of the engine that includes windows.h.
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <memory>
#include <string>

#include "engine/file_system.h"
#include "engine/io_faults.h"
#include "engine/path_parts.h"
#include "engine/windows_text.h"

namespace fileSystem {

namespace {

constexpr int kCreateTries = 100;

// Every path handed to a wide Windows call passes here: UTF-8 inside, UTF-16 (and the long
// form where needed) at the system. A path that is not UTF-8 names no file.
std::wstring widePath(const std::string& path) {
    std::wstring wide;
    return windowsPath(path.c_str(), wide) ? wide : std::wstring();
}

// And back, for names that a wide call returns.
std::string narrowPath(const wchar_t* wide) { return fromWide(wide); }

// The system's words for an error code, without the line end it puts after them.
IoStatus windowsFailure(DWORD code) {
    char* text = nullptr;
    const DWORD length = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string reason = length > 0 ? std::string(text, length) : std::string();
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    if (reason.empty()) reason = "Windows error " + std::to_string(code);
    return IoStatus::failure(reason);
}

// The hook's error number as the failure of a call that was not made.
bool injected(IoCall kind, IoStatus& status) {
    const int fault = injectedFault(kind);
    if (fault) status = IoStatus::fromErrno(fault);
    return fault != 0;
}

HANDLE handleOf(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

}  // namespace

IoStatus createStaged(const std::string&, const std::function<std::string()>& unfinishedPath,
                      std::FILE*& stream, std::string& tempPath) {
    stream = nullptr;
    tempPath.clear();
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        IoStatus status;
        if (injected(IoCall::open, status)) return status;
        // The names are made before the file exists: memory that runs out later cannot leave
        // a file that its owner does not know the name of.
        tempPath = unfinishedPath();
        const std::wstring path = widePath(tempPath);
        // Others may read it and this job may rename it while it is open; no one else may
        // open it exclusively, which is how a clean-up takes a file to delete it.
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            tempPath.clear();
            if (code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS) continue;
            return windowsFailure(code);
        }
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_RDWR | _O_BINARY);
        if (fd < 0) {
            const int code = errno;
            CloseHandle(file);
            DeleteFileW(path.c_str());
            tempPath.clear();
            return IoStatus::fromErrno(code);
        }
        stream = _fdopen(fd, "w+b");
        if (!stream) {
            const int code = errno;
            _close(fd);
            DeleteFileW(path.c_str());
            tempPath.clear();
            return IoStatus::fromErrno(code);
        }
        return IoStatus();
    }
    return IoStatus::fromErrno(EEXIST);
}

Naming giveName(std::FILE*, const std::string& tempPath, const std::string& name,
                IoStatus& status) {
    if (injected(IoCall::name, status)) return Naming::failed;
    if (MoveFileExW(widePath(tempPath).c_str(), widePath(name).c_str(), MOVEFILE_WRITE_THROUGH)) {
        return Naming::named;
    }
    const DWORD code = GetLastError();
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return Naming::taken;
    status = windowsFailure(code);
    return Naming::failed;
}

IoStatus syncFile(std::FILE* stream) {
    IoStatus status;
    if (injected(IoCall::write, status)) return status;
    if (std::fflush(stream) != 0) return IoStatus::fromErrno(errno);
    if (injected(IoCall::sync, status)) return status;
    if (!FlushFileBuffers(handleOf(stream))) return windowsFailure(GetLastError());
    return IoStatus();
}

IoStatus syncFolderOf(const std::string&) {
    // MoveFileExW with MOVEFILE_WRITE_THROUGH returns only once the new name is on disk.
    return IoStatus();
}

IoStatus removeFile(const std::string& path) {
    IoStatus status;
    if (injected(IoCall::remove, status)) return status;
    if (!DeleteFileW(widePath(path).c_str())) return windowsFailure(GetLastError());
    return IoStatus();
}

bool pathExists(const std::string& path) {
    return GetFileAttributesW(widePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

void removeUnfinished(const std::string& exePath,
                      const std::function<bool(const std::string& name)>& isUnfinished) {
    const std::string folder = folderOf(exePath);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(widePath(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    // Closed however the scan ends, memory that runs out included.
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closeSearch(search, FindClose);
    do {
        const std::string name = narrowPath(found.cFileName);
        if (!isUnfinished(name)) continue;
        const std::string path = folder + "\\" + name;
        IoStatus status;
        if (injected(IoCall::remove, status)) continue;
        // Exclusive, so it fails while the job that makes the file still holds it; the file
        // goes when this handle closes.
        const HANDLE file = CreateFileW(widePath(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    } while (FindNextFileW(search, &found));
}

}  // namespace fileSystem
