// The file system layer on Windows. The new file gets a temporary name and is held open so no
// one else can open it exclusively; MoveFileExW then names it, writing through and never
// replacing a file. Calls on the new or unfinished file wait out a brief hold by another
// program (files/held_file_wait.h).
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <windows.h>

#include <memory>
#include <string>

#include "files/file_system.h"
#include "files/held_file_wait.h"
#include "files/io_faults.h"
#include "files/path_parts.h"
#include "files/windows_path.h"
#include "text/windows_text.h"

namespace fileSystem {

namespace {

constexpr int kCreateTries = 100;

// Converts every path for a wide Windows call: UTF-8 to UTF-16, in the long form if needed.
// A path that is not UTF-8 names no file.
std::wstring widePath(const std::string& path) {
    std::wstring wide;
    return windowsPath(path.c_str(), wide) ? wide : std::wstring();
}

// Converts a name that a wide call returns back to UTF-8.
std::string narrowPath(const wchar_t* wide) {
    return fromWide(wide);
}

// The system's message for an error code, without its trailing line end.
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

// Returns true, with `status` set, if the fault hook fails the call; it is then not made.
bool injected(IoCall kind, IoStatus& status) {
    const int fault = injectedFault(kind);
    if (fault) status = IoStatus::fromErrno(fault);
    return fault != 0;
}

HANDLE handleOf(std::FILE* stream) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
}

// True if Windows's refusal `code` of a call on `path` may end once another program lets go
// of the file: a sharing or lock violation, or access denied to an existing file that is
// neither a folder nor read-only (a file pending deletion answers so until its last holder
// closes it). Waiting cannot help a full disk, a missing path or a taken name.
bool mayBeHeld(DWORD code, const std::wstring& path) {
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return true;
    if (code != ERROR_ACCESS_DENIED) return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // Refusing even this question means a file pending deletion.
        const DWORD why = GetLastError();
        return why == ERROR_ACCESS_DENIED || why == ERROR_SHARING_VIOLATION;
    }
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0;
}

// True if Windows's refusal `code` to create or give the name `path` means that something has
// that name: it exists, or another program holds it. A sharing, lock or access violation may
// instead be a brief hold on the file being named, which untilNotHeld waits out; only a name
// that the system knows of is taken.
bool nameTaken(DWORD code, const std::wstring& path) {
    if (code == ERROR_ALREADY_EXISTS || code == ERROR_FILE_EXISTS) return true;
    if (code != ERROR_SHARING_VIOLATION && code != ERROR_LOCK_VIOLATION &&
        code != ERROR_ACCESS_DENIED) {
        return false;
    }
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    // Refusing even this question means a file pending deletion, or one held so.
    const DWORD why = GetLastError();
    return why == ERROR_ACCESS_DENIED || why == ERROR_SHARING_VIOLATION;
}

// Repeats `call`, which returns ERROR_SUCCESS or an error code, until it succeeds, fails in a
// way waiting cannot change, or the wait is over. Returns the last code.
template <typename Call>
DWORD untilNotHeld(const std::wstring& path, HeldFileWait& wait, Call call) {
    for (;;) {
        const DWORD code = call();
        if (code == ERROR_SUCCESS || !mayBeHeld(code, path) || !wait.pauseBeforeRetry()) {
            return code;
        }
    }
}

}  // namespace

IoStatus createStaged(const std::string&, const std::function<std::string()>& unfinishedPath,
                      std::FILE*& stream, std::string& tempPath, HeldFileWait& wait, bool) {
    stream = nullptr;
    tempPath.clear();
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        IoStatus status;
        if (injected(IoCall::create, status)) return status;
        // Make the name before the file: running out of memory later cannot then leave a file
        // whose name its owner does not know.
        tempPath = unfinishedPath();
        const std::wstring path = widePath(tempPath);
        // Others may read it and this job may rename it while open. No one else can open it
        // exclusively, which is how a clean-up takes a file to delete it.
        HANDLE file = INVALID_HANDLE_VALUE;
        const DWORD code = untilNotHeld(path, wait, [&] {
            file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) return static_cast<DWORD>(ERROR_SUCCESS);
            const DWORD why = GetLastError();
            return nameTaken(why, path) ? static_cast<DWORD>(ERROR_ALREADY_EXISTS) : why;
        });
        if (file == INVALID_HANDLE_VALUE) {
            tempPath.clear();
            if (code == ERROR_ALREADY_EXISTS) continue;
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

Naming giveName(std::FILE*, const std::string& tempPath, const std::string& name, IoStatus& status,
                HeldFileWait& wait) {
    if (injected(IoCall::name, status)) return Naming::failed;
    const std::wstring from = widePath(tempPath);
    const std::wstring to = widePath(name);
    // A name that another job or program took first is taken at once: only a hold on the
    // staged file itself is waited out.
    const DWORD code = untilNotHeld(from, wait, [&] {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
            return static_cast<DWORD>(ERROR_SUCCESS);
        }
        const DWORD why = GetLastError();
        return nameTaken(why, to) ? static_cast<DWORD>(ERROR_ALREADY_EXISTS) : why;
    });
    if (code == ERROR_SUCCESS) return Naming::named;
    if (code == ERROR_ALREADY_EXISTS) return Naming::taken;
    status = windowsFailure(code);
    return Naming::failed;
}

IoStatus replaceName(const std::string& tempPath, const std::string& name, HeldFileWait& wait) {
    IoStatus status;
    if (injected(IoCall::name, status)) return status;
    const std::wstring from = widePath(tempPath);
    const std::wstring to = widePath(name);
    const DWORD code = untilNotHeld(from, wait, [&] {
        return MoveFileExW(from.c_str(), to.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   ? ERROR_SUCCESS
                   : GetLastError();
    });
    return code == ERROR_SUCCESS ? IoStatus() : windowsFailure(code);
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

IoStatus removeFile(const std::string& path, HeldFileWait& wait) {
    IoStatus status;
    if (injected(IoCall::remove, status)) return status;
    const std::wstring file = widePath(path);
    const DWORD code = untilNotHeld(
        file, wait, [&] { return DeleteFileW(file.c_str()) ? ERROR_SUCCESS : GetLastError(); });
    return code == ERROR_SUCCESS ? IoStatus() : windowsFailure(code);
}

std::string absolutePath(const std::string& path) {
    // Never the long form: the result is for people to read.
    std::wstring wide;
    if (path.empty() || !toWide(path, wide)) return path;
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return narrowPath(full.c_str());
}

IoStatus linkTarget(const std::string& path, std::string& target) {
    target = path;
    const std::wstring wide = widePath(path);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return IoStatus();
    }
    // Opened through its links, to ask where they lead; a link to nothing stays as it is.
    const HANDLE file =
        CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return IoStatus();
    std::wstring resolved(MAX_PATH, L'\0');
    DWORD length =
        GetFinalPathNameByHandleW(file, &resolved[0], static_cast<DWORD>(resolved.size()), 0);
    if (length >= resolved.size()) {
        resolved.resize(length + 1);
        length =
            GetFinalPathNameByHandleW(file, &resolved[0], static_cast<DWORD>(resolved.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= resolved.size()) return IoStatus();
    resolved.resize(length);
    // The long form that the call gives: the path as a player would write it.
    if (resolved.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        resolved = L"\\\\" + resolved.substr(8);
    } else if (resolved.rfind(L"\\\\?\\", 0) == 0) {
        resolved = resolved.substr(4);
    }
    target = narrowPath(resolved.c_str());
    return IoStatus();
}

IoStatus keepPermissions(std::FILE*, const std::string&) {
    // A file made in a folder takes that folder's permissions, as the one it replaces did.
    return IoStatus();
}

namespace {

// Sets `info`, whose volume and index identify the file whatever its path. Returns false if
// the file cannot be opened.
bool fileIdentity(const std::string& path, BY_HANDLE_FILE_INFORMATION& info) {
    // No access and full sharing, so this opens any file, even a held one, and a folder.
    const HANDLE file = CreateFileW(widePath(path).c_str(), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    BY_HANDLE_FILE_INFORMATION first, second;
    return fileIdentity(a, first) && fileIdentity(b, second) &&
           first.dwVolumeSerialNumber == second.dwVolumeSerialNumber &&
           first.nFileIndexHigh == second.nFileIndexHigh &&
           first.nFileIndexLow == second.nFileIndexLow;
}

void removeUnfinished(const std::string& besidePath,
                      const std::function<bool(const std::string& name)>& isUnfinished) {
    const std::string folder = folderOf(besidePath);
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(widePath(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    // Closed however the scan ends, even on running out of memory.
    const std::unique_ptr<void, BOOL(WINAPI*)(HANDLE)> closeSearch(search, FindClose);
    do {
        const std::string name = narrowPath(found.cFileName);
        if (!isUnfinished(name)) continue;
        const std::string path = folder + "\\" + name;
        IoStatus status;
        if (injected(IoCall::remove, status)) continue;
        // Exclusive, so this fails while the job making the file still holds it. The file is
        // deleted when this handle closes.
        const HANDLE file = CreateFileW(widePath(path).c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    } while (FindNextFileW(search, &found));
}

}  // namespace fileSystem
