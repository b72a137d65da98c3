#include "files/file_open.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <random>
#include <string>

#include "files/io_faults.h"
#include "files/path_parts.h"

#if defined(_WIN32)
#include <io.h>

#include "files/windows_path.h"
#else
#include <unistd.h>
#endif

namespace {

#if defined(_WIN32)
// Files are named through the wide API, so that no code page stands between a name and its
// file. A path that is not UTF-8 names no file.
bool wideName(const char* path, std::wstring& name) {
    if (windowsPath(path, name)) return true;
    errno = EILSEQ;
    return false;
}

std::FILE* openStream(const char* path, const char* mode) {
    std::wstring name;
    if (!wideName(path, name)) return nullptr;
    const std::string narrowMode = mode;
    std::FILE* stream =
        _wfopen(name.c_str(), std::wstring(narrowMode.begin(), narrowMode.end()).c_str());
    // Windows refuses a folder as it refuses a file without access: said as POSIX says it, a
    // folder is no file that is there.
    struct _stat64 info;
    if (!stream && errno == EACCES && _wstat64(name.c_str(), &info) == 0 &&
        (info.st_mode & _S_IFDIR)) {
        errno = EISDIR;
    }
    return stream;
}

int openDescriptor(const char* path, int flags) {
    std::wstring name;
    if (!wideName(path, name)) return -1;
    return _wopen(name.c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
}

// Beyond 2 GiB too.
int seekFile(std::FILE* file, std::uint64_t offset) {
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET);
}
#else
std::FILE* openStream(const char* path, const char* mode) { return std::fopen(path, mode); }
#endif

std::FILE* rejectFolder(std::FILE* file) {
    if (!file) return nullptr;
#if !defined(_WIN32)
    struct stat info;
    const int code = fstat(fileno(file), &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
    if (code != 0) {
        std::fclose(file);
        errno = code;
        return nullptr;
    }
#endif
    return file;
}

#if !defined(_WIN32)
// One read or write at an offset. The browser's pread and pwrite take offsets below 2 GiB
// only; past them a seek, which takes any, and nothing else moves a descriptor that these
// calls use.
#if defined(__EMSCRIPTEN__)
static_assert(sizeof(off_t) == 8, "offsets past 2 GiB");
constexpr std::uint64_t kFirstOffsetPastPread = std::uint64_t{1} << 31;
ssize_t readAtOnce(int fd, void* into, std::size_t size, std::uint64_t offset) {
    if (offset < kFirstOffsetPastPread) {
        return pread(fd, into, size, static_cast<off_t>(offset));
    }
    if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return -1;
    return ::read(fd, into, size);
}
ssize_t writeAtOnce(int fd, const void* from, std::size_t size, std::uint64_t offset) {
    if (offset < kFirstOffsetPastPread) {
        return pwrite(fd, from, size, static_cast<off_t>(offset));
    }
    if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return -1;
    return ::write(fd, from, size);
}
#else
ssize_t readAtOnce(int fd, void* into, std::size_t size, std::uint64_t offset) {
    return pread(fd, into, size, static_cast<off_t>(offset));
}
ssize_t writeAtOnce(int fd, const void* from, std::size_t size, std::uint64_t offset) {
    return pwrite(fd, from, size, static_cast<off_t>(offset));
}
#endif
#endif

// The hook's failure of an open that is not made.
bool injected(IoCall call) {
    const int fault = injectedFault(call);
    if (fault) errno = fault;
    return fault != 0;
}

}  // namespace

std::FILE* openForReading(const char* path) {
    return injected(IoCall::open) ? nullptr : rejectFolder(openStream(path, "rb"));
}

std::FILE* openForReading(const char* path, IoStatus& status) {
    errno = 0;
    std::FILE* file = openForReading(path);
    // A name that the system cannot even take names no file that is there.
    status = file ? IoStatus() : IoStatus::fromErrno(errno != 0 ? errno : ENOENT);
    return file;
}

int newFileError(const char* path) {
#if defined(_WIN32)
    // The system deletes the probe when it is closed, or when the process ends however it ends.
    const int fd = openDescriptor(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEMPORARY);
    if (fd < 0) return errno;
    _close(fd);
    return 0;
#else
    // Anything of that name, a link to nowhere included, keeps the file from being created.
    struct stat info;
    if (lstat(path, &info) == 0) return EEXIST;
    if (errno != ENOENT) return errno;
    const std::string folder = folderOf(path);
#if defined(O_TMPFILE)
    // A file without a name: it proves the folder takes new files and leaves no trace.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
#endif
    // A file system without unnamed files: its permissions and read-only state must do.
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
#endif
}

int folderNewFileError(const std::string& folder) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<unsigned> number(0, 0xFFFFFF);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char name[32];
        std::snprintf(name, sizeof name, "kesmora-probe-%06x.tmp", number(random));
        const int why = newFileError((folder + "/" + name).c_str());
        // A name that someone holds says nothing of the folder: another one.
        if (why != EEXIST) return why;
    }
    return EEXIST;
}

// POSIX reads and writes at a position in one call, past the stream's buffer, so that a pass
// over many patches costs one system call per patch instead of several.
IoStatus readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size,
                std::size_t& got) {
    got = 0;
    if (const int fault = injectedFault(IoCall::read)) return IoStatus::fromErrno(fault);
#if defined(_WIN32)
    if (seekFile(file, offset) != 0) return IoStatus::fromErrno(errno);
    got = std::fread(into, 1, size, file);
    const bool failed = std::ferror(file) != 0;
    const int code = errno;
    std::clearerr(file);
    return failed ? IoStatus::fromErrno(code) : IoStatus();
#else
    while (got < size) {
        const ssize_t n = readAtOnce(fileno(file), static_cast<char*>(into) + got, size - got,
                                     offset + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return IoStatus::fromErrno(errno);
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return IoStatus();
#endif
}

IoStatus writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size) {
    if (const int fault = injectedFault(IoCall::write)) return IoStatus::fromErrno(fault);
#if defined(_WIN32)
    if (seekFile(file, offset) != 0 || std::fwrite(from, 1, size, file) != size ||
        std::fflush(file) != 0) {
        const int code = errno;
        std::clearerr(file);
        return IoStatus::fromErrno(code);
    }
    return IoStatus();
#else
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = writeAtOnce(fileno(file), static_cast<const char*>(from) + done,
                                      size - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing and reports nothing would never end.
        if (n <= 0) return IoStatus::fromErrno(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return IoStatus();
#endif
}

bool fileSize(std::FILE* file, std::uint64_t& size) {
#if defined(_WIN32)
    struct _stat64 info;
    if (_fstat64(_fileno(file), &info) != 0) return false;
#else
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return false;
#endif
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}
