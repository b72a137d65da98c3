// files/file_open.h on POSIX: positioned reads and writes that bypass the stream's buffer, and
// a new-file check that creates no named file.
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdint>

#include "files/file_open_system.h"

namespace fileOpenSystem {

namespace {

// One read or write at an offset. The browser's pread and pwrite take offsets below 2 GiB
// only, so seek first there; nothing else moves the position of these descriptors.
#if defined(__EMSCRIPTEN__)
static_assert(sizeof(off_t) == 8, "offsets past 2 GiB");
constexpr std::uint64_t kFirstOffsetPastPread = std::uint64_t{1} << 31;
ssize_t readAtOnce(int fd, void* into, std::size_t size, std::uint64_t offset) {
    if (offset < kFirstOffsetPastPread) return pread(fd, into, size, static_cast<off_t>(offset));
    if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return -1;
    return ::read(fd, into, size);
}
ssize_t writeAtOnce(int fd, const void* from, std::size_t size, std::uint64_t offset) {
    if (offset < kFirstOffsetPastPread) return pwrite(fd, from, size, static_cast<off_t>(offset));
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

}  // namespace

std::FILE* openRegular(const char* path, NotAFile& found) {
    found = NotAFile::no;
    // O_NONBLOCK: the open of a FIFO that no one writes to returns at once instead of waiting.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A socket, or a device without its driver.
        if (errno == ENXIO) found = NotAFile::other;
        return nullptr;
    }
    struct stat info;
    int code = 0;
    int flags = -1;
    if (fstat(fd, &info) != 0) {
        code = errno;
    } else if (!S_ISREG(info.st_mode)) {
        found = S_ISDIR(info.st_mode) ? NotAFile::folder : NotAFile::other;
    } else if ((flags = fcntl(fd, F_GETFL)) < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        // Without the flag reads behave as on any file descriptor.
        code = errno;
    } else if (std::FILE* file = fdopen(fd, "rb")) {
        return file;
    } else {
        code = errno;
    }
    ::close(fd);
    errno = code;
    return nullptr;
}

int nameError(const char* path) {
    struct stat info;
    if (lstat(path, &info) == 0) return EEXIST;
    return errno == ENOENT ? 0 : errno;
}

int folderError(const std::string& folder) {
#if defined(O_TMPFILE)
    // An unnamed file proves the folder takes new files, and leaves no trace.
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
#endif
    // No unnamed files on this file system: judge by permissions and read-only state.
    return access(folder.c_str(), W_OK | X_OK) == 0 ? 0 : errno;
}

// pread and pwrite: one system call per patch, with no separate seek.
int readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size, std::size_t& got) {
    while (got < size) {
        const ssize_t n =
            readAtOnce(fileno(file), static_cast<char*>(into) + got, size - got, offset + got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return 0;
}

int writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = writeAtOnce(fileno(file), static_cast<const char*>(from) + done,
                                      size - done, offset + done);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing without an error would loop forever.
        if (n <= 0) return n < 0 ? errno : ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

bool fileSize(std::FILE* file, std::uint64_t& size) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) return false;
    size = static_cast<std::uint64_t>(info.st_size);
    return true;
}

}  // namespace fileOpenSystem
