// The file system layer on POSIX systems. Linux makes the new file without a name (O_TMPFILE)
// and names it with linkat; elsewhere, and where a file system refuses unnamed files, the file
// has a temporary name under an advisory lock, and renameat2(RENAME_NOREPLACE), or link and
// unlink, give it its name.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "files/file_system.h"
#include "files/io_faults.h"
#include "files/path_parts.h"

namespace fileSystem {

namespace {

constexpr int kCreateTries = 100;

// Runs a system call unless the fault hook fails it, in which case errno tells why.
template <typename Call>
auto unlessInjected(IoCall kind, Call call) -> decltype(call()) {
    if (const int fault = injectedFault(kind)) {
        errno = fault;
        return -1;
    }
    return call();
}

// Runs `call` as unlessInjected does; returns its failure, from errno, or ok.
template <typename Call>
IoStatus checked(IoCall kind, Call call) {
    return unlessInjected(kind, call) == 0 ? IoStatus() : IoStatus::fromErrno(errno);
}

bool sameFile(int fd, const std::string& path) {
    struct stat open, named;
    return fstat(fd, &open) == 0 && lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// Whether anything at all has that name: a file, a folder, one that cannot be read.
bool pathExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

IoStatus streamOver(int fd, std::FILE*& stream) {
    stream = fdopen(fd, "w+b");
    if (stream) return IoStatus();
    const IoStatus status = IoStatus::fromErrno(errno);
    ::close(fd);
    return status;
}

#if defined(__linux__) && defined(O_TMPFILE)
// An unnamed file can be named only through /proc (without a privilege the process may lack).
int createUnnamed(const std::string& folder) {
    if (access("/proc/self/fd", X_OK) != 0) return -1;
    return unlessInjected(IoCall::openUnnamed, [&] {
        return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    });
}
#endif

// Some file systems have no hard links, or a kernel no renameat2: a rename that first makes
// sure the name is free is then what is left.
bool noHardLinks(int code) {
    return code == EPERM || code == EOPNOTSUPP || code == ENOSYS || code == EMLINK || code == EXDEV;
}

Naming nameByLink(const std::string& tempPath, const std::string& name, IoStatus& status) {
    if (unlessInjected(IoCall::name, [&] { return ::link(tempPath.c_str(), name.c_str()); }) == 0) {
        if (unlessInjected(IoCall::remove, [&] { return ::unlink(tempPath.c_str()); }) == 0) {
            return Naming::named;
        }
        status = IoStatus::fromErrno(errno);
        ::unlink(name.c_str());
        return Naming::failed;
    }
    if (errno == EEXIST) return Naming::taken;
    if (!noHardLinks(errno)) {
        status = IoStatus::fromErrno(errno);
        return Naming::failed;
    }
    if (pathExists(name)) return Naming::taken;
    status = checked(IoCall::name, [&] { return ::rename(tempPath.c_str(), name.c_str()); });
    return status.ok() ? Naming::named : Naming::failed;
}

}  // namespace

IoStatus createStaged(const std::string& besidePath,
                      const std::function<std::string()>& unfinishedPath, std::FILE*& stream,
                      std::string& tempPath, HeldFileWait&, bool named) {
    stream = nullptr;
    tempPath.clear();
#if defined(__linux__) && defined(O_TMPFILE)
    // Refused by some file systems (and by kernels before 3.11): the named way then serves.
    const int unnamed = named ? -1 : createUnnamed(folderOf(besidePath));
    if (unnamed >= 0) return streamOver(unnamed, stream);
#else
    (void)besidePath;
    (void)named;
#endif
    for (int attempt = 0; attempt < kCreateTries; ++attempt) {
        // The name is kept before the file exists: memory that runs out later cannot leave a
        // file that its owner does not know the name of.
        tempPath = unfinishedPath();
        const std::string& path = tempPath;
        const int fd = unlessInjected(IoCall::create, [&] {
            return ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        });
        if (fd < 0) {
            const int code = errno;
            tempPath.clear();
            if (code == EEXIST) continue;
            return IoStatus::fromErrno(code);
        }
        // Another job's clean-up may have taken the file between its creation and the lock,
        // and then removes it: try another name. A file system without such locks (some
        // network ones) lets no job lock its file; clean-ups then leave every file alone.
        const bool heldByOther = flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
        if (heldByOther || !sameFile(fd, path)) {
            ::close(fd);
            tempPath.clear();
            continue;
        }
        const IoStatus status = streamOver(fd, stream);
        if (!status.ok()) {
            ::unlink(path.c_str());
            tempPath.clear();
        }
        return status;
    }
    return IoStatus::fromErrno(EEXIST);
}

Naming giveName(std::FILE* stream, const std::string& tempPath, const std::string& name,
                IoStatus& status, HeldFileWait&) {
    if (tempPath.empty()) {
        const std::string unnamed = "/proc/self/fd/" + std::to_string(fileno(stream));
        if (unlessInjected(IoCall::name, [&] {
                return ::linkat(AT_FDCWD, unnamed.c_str(), AT_FDCWD, name.c_str(),
                                AT_SYMLINK_FOLLOW);
            }) == 0) {
            return Naming::named;
        }
        if (errno == EEXIST) return Naming::taken;
        status = IoStatus::fromErrno(errno);
        return Naming::failed;
    }
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    if (unlessInjected(IoCall::name, [&] {
            return ::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, name.c_str(),
                               RENAME_NOREPLACE);
        }) == 0) {
        return Naming::named;
    }
    if (errno == EEXIST) return Naming::taken;
    // Kernels before 3.15, and file systems that know no such flag.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
        status = IoStatus::fromErrno(errno);
        return Naming::failed;
    }
#endif
    return nameByLink(tempPath, name, status);
}

IoStatus replaceName(const std::string& tempPath, const std::string& name, HeldFileWait&) {
    return checked(IoCall::name, [&] { return ::rename(tempPath.c_str(), name.c_str()); });
}

IoStatus linkTarget(const std::string& path, std::string& target) {
    namespace fs = std::filesystem;
    fs::path file = path;
    std::error_code error;
    // canonical() follows the links as an open does, and refuses what it refuses; a last link
    // to nothing yet is followed here instead, a step at a time, from its own folder.
    while (fs::is_symlink(fs::symlink_status(file, error))) {
        fs::path next = fs::canonical(file, error);
        if (error == std::errc::no_such_file_or_directory) {
            next = file.parent_path() / fs::read_symlink(file, error);
        }
        if (error) return IoStatus::fromErrno(error.value());
        file = std::move(next);
    }
    target = file.string();
    return IoStatus();
}

IoStatus keepPermissions(std::FILE* stream, const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return IoStatus();
    return checked(IoCall::chmod, [&] { return ::fchmod(fileno(stream), info.st_mode & 07777); });
}

IoStatus syncFile(std::FILE* stream) {
    const IoStatus flushed = checked(IoCall::write, [&] { return std::fflush(stream); });
    if (!flushed.ok()) return flushed;
    return checked(IoCall::sync, [&] { return ::fsync(fileno(stream)); });
}

IoStatus syncFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    const int fd = unlessInjected(
        IoCall::open, [&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return IoStatus::fromErrno(errno);
    const int synced = unlessInjected(IoCall::sync, [&] { return ::fsync(fd); });
    const int code = errno;
    // Nothing was written through this descriptor: its close cannot lose anything.
    ::close(fd);
    // Some file systems cannot sync a folder (EINVAL); their names need no sync of their own.
    if (synced != 0 && code != EINVAL) return IoStatus::fromErrno(code);
    return IoStatus();
}

IoStatus removeFile(const std::string& path, HeldFileWait&) {
    return checked(IoCall::remove, [&] { return ::unlink(path.c_str()); });
}

std::string absolutePath(const std::string& path) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

void removeUnfinished(const std::string& besidePath,
                      const std::function<bool(const std::string& name)>& isUnfinished) {
    const std::string folder = folderOf(besidePath);
    // Closed however the scan ends, memory that runs out included.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(opendir(folder.c_str()), closedir);
    if (!listing) return;
    while (const dirent* entry = readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (!isUnfinished(name)) continue;
        const std::string path = folder + "/" + name;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        // A job that still builds its file holds the lock; the file of one that ended
        // without removing it (killed, or a power cut) is free.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path)) {
            unlessInjected(IoCall::remove, [&] { return ::unlink(path.c_str()); });
        }
        // Read-only: its close loses nothing.
        ::close(fd);
    }
}

}  // namespace fileSystem
