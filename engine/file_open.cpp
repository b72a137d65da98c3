#include "engine/file_open.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

std::FILE* rejectFolder(std::FILE* file) {
    if (!file) return nullptr;
#if !defined(_WIN32)
    struct stat info;
    if (fstat(fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return nullptr;
    }
#endif
    return file;
}

}  // namespace

std::FILE* openForReading(const char* path) { return rejectFolder(std::fopen(path, "rb")); }

std::FILE* openForUpdate(const char* path) { return rejectFolder(std::fopen(path, "r+b")); }

std::FILE* createExclusive(const char* path) {
#if defined(_WIN32)
    const int fd = _open(path, _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return nullptr;
    std::FILE* file = _fdopen(fd, "wb");
    if (!file) _close(fd);
#else
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    std::FILE* file = fdopen(fd, "wb");
    if (!file) ::close(fd);
#endif
    return file;
}

int seekFile(std::FILE* file, std::uint64_t offset) {
#if defined(_WIN32)
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET);
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET);
#endif
}

// POSIX reads and writes at a position in one call, past the stream's buffer, so that a pass
// over many patches costs one system call per patch instead of several.
std::size_t readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size) {
#if defined(_WIN32)
    if (seekFile(file, offset) != 0) return 0;
    const std::size_t got = std::fread(into, 1, size, file);
    std::clearerr(file);
    return got;
#else
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fileno(file), static_cast<char*>(into) + got, size - got,
                                static_cast<off_t>(offset + got));
        if (n <= 0) {
            if (n < 0 && errno == EINTR) continue;
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return got;
#endif
}

bool writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size) {
#if defined(_WIN32)
    return seekFile(file, offset) == 0 && std::fwrite(from, 1, size, file) == size &&
           std::fflush(file) == 0;
#else
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = pwrite(fileno(file), static_cast<const char*>(from) + done, size - done,
                                 static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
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
