#include "files/staged_file.h"

#include <algorithm>
#include <cerrno>
#include <random>

#include "files/io_faults.h"
#include "files/path_parts.h"

namespace {

const char kUnfinished[] = ".unfinished-";
const char kUnfinishedEnd[] = ".tmp";
const char kRandomLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kRandomLength = 6;

// The most bytes that a name may have on the common file systems (NTFS, FAT, ext4). A name of
// that many bytes of UTF-8 has no more UTF-16 units, Windows's measure, either.
constexpr std::size_t kLongestName = 255;

// The start of the temporary names of files made beside `besideName`: as much of that name as
// leaves room for the rest in kLongestName bytes, cut before a character, then ".unfinished-".
std::string unfinishedStart(const std::string& besideName) {
    const std::size_t room =
        kLongestName - (sizeof kUnfinished - 1) - kRandomLength - (sizeof kUnfinishedEnd - 1);
    std::size_t keep = std::min(besideName.size(), room);
    while (keep > 0 && keep < besideName.size() &&
           (static_cast<unsigned char>(besideName[keep]) & 0xC0) == 0x80) {
        --keep;
    }
    return besideName.substr(0, keep) + kUnfinished;
}

std::string unfinishedPath(const std::string& besidePath) {
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kRandomLetters - 2);
    const std::string besideName = fileNameOf(besidePath);
    std::string path =
        besidePath.substr(0, besidePath.size() - besideName.size()) + unfinishedStart(besideName);
    for (std::size_t i = 0; i < kRandomLength; ++i)
        path += kRandomLetters[letter(random)];
    return path + kUnfinishedEnd;
}

// Closes a stream that was written to: a failure means its data may not all be in the file.
IoStatus closeWritten(std::FILE* stream) {
    const int fault = injectedFault(IoCall::close);
    // Closed even when the hook fails it, as a real close that fails still releases the file.
    const bool closed = std::fclose(stream) == 0;
    // Taken straight after fclose, before another call can change it; it is used only when the
    // close failed.
    const int code = errno;
    if (fault) return IoStatus::fromErrno(fault);
    return closed ? IoStatus() : IoStatus::fromErrno(code);
}

}  // namespace

bool StagedFile::isUnfinishedName(const std::string& name, const std::string& besideName) {
    const std::string start = unfinishedStart(besideName);
    const std::string end = kUnfinishedEnd;
    if (name.size() != start.size() + kRandomLength + end.size()) return false;
    if (name.compare(0, start.size(), start) != 0) return false;
    if (name.compare(name.size() - end.size(), end.size(), end) != 0) return false;
    for (std::size_t i = start.size(); i < start.size() + kRandomLength; ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

IoStatus StagedFile::create(const std::string& besidePath) {
    return make(besidePath, false);
}

IoStatus StagedFile::createToReplace(const std::string& path) {
    discard();
    const IoStatus status = fileSystem::linkTarget(path, replacing_);
    return status.ok() ? make(replacing_, true) : status;
}

IoStatus StagedFile::make(const std::string& besidePath, bool named) {
    discard();
    wait_ = HeldFileWait();
    const std::string besideName = fileNameOf(besidePath);
    fileSystem::removeUnfinished(besidePath, [&besideName](const std::string& name) {
        return isUnfinishedName(name, besideName);
    });
    return fileSystem::createStaged(
        besidePath, [&besidePath] { return unfinishedPath(besidePath); }, stream_, tempPath_, wait_,
        named);
}

fileSystem::Naming StagedFile::publish(const std::string& name, IoStatus& status) {
    status = fileSystem::syncFile(stream_);
    if (!status.ok()) {
        discard();
        return fileSystem::Naming::failed;
    }
    const fileSystem::Naming naming = fileSystem::giveName(stream_, tempPath_, name, status, wait_);
    // stream_ and tempPath_ are left as they are, so that publish() can be called again with
    // another name.
    if (naming == fileSystem::Naming::taken) return naming;
    if (naming == fileSystem::Naming::failed) {
        discard();
        return naming;
    }
    tempPath_.clear();
    std::FILE* stream = stream_;
    stream_ = nullptr;
    status = closeWritten(stream);
    if (status.ok()) status = fileSystem::syncFolderOf(name);
    if (status.ok()) return naming;
    // A file whose making is reported as failed does not stay under a name that looks like a
    // result.
    fileSystem::removeFile(name, wait_);
    return fileSystem::Naming::failed;
}

IoStatus StagedFile::replace() {
    const std::string& name = replacing_;
    IoStatus status = fileSystem::syncFile(stream_);
    // Only once the data is written: a write by a user without privilege takes the setuid and
    // setgid bits away.
    if (status.ok()) status = fileSystem::keepPermissions(stream_, name);
    if (!status.ok()) {
        discard();
        return status;
    }
    std::FILE* stream = stream_;
    stream_ = nullptr;
    status = closeWritten(stream);
    if (status.ok()) status = fileSystem::replaceName(tempPath_, name, wait_);
    if (!status.ok()) {
        fileSystem::removeFile(tempPath_, wait_);
        tempPath_.clear();
        return status;
    }
    tempPath_.clear();
    return fileSystem::syncFolderOf(name);
}

void StagedFile::discard() {
    if (!stream_) return;
    // The file is of no use any more: a failed close loses nothing that is wanted.
    std::fclose(stream_);
    stream_ = nullptr;
    if (!tempPath_.empty()) fileSystem::removeFile(tempPath_, wait_);
    tempPath_.clear();
}
