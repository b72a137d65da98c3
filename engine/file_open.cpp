#include "engine/file_open.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "engine/io_faults.h"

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

std::FILE* openUnlessInjected(const char* path, const char* mode) {
    if (const int fault = injectedFault(IoCall::open)) {
        errno = fault;
        return nullptr;
    }
    return rejectFolder(std::fopen(path, mode));
}

}  // namespace

std::FILE* openForReading(const char* path) { return openUnlessInjected(path, "rb"); }

std::FILE* openForUpdate(const char* path) { return openUnlessInjected(path, "r+b"); }

int seekFile(std::FILE* file, std::uint64_t offset) {
#if defined(_WIN32)
    return _fseeki64(file, static_cast<__int64>(offset), SEEK_SET);
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET);
#endif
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
        const ssize_t n = pread(fileno(file), static_cast<char*>(into) + got, size - got,
                                static_cast<off_t>(offset + got));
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
        const ssize_t n = pwrite(fileno(file), static_cast<const char*>(from) + done, size - done,
                                 static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing and reports nothing would never end.
        if (n <= 0) return IoStatus::fromErrno(n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return IoStatus();
#endif
}
