#include "files/file_open.h"

#include <errno.h>

#include "files/file_open_system.h"
#include "files/io_faults.h"
#include "lang/translatable.h"

namespace {

// Returns true, with errno set, if the fault hook fails `call`; the call is then not made.
bool injected(IoCall call) {
    const int fault = injectedFault(call);
    if (fault) errno = fault;
    return fault != 0;
}

// The reason shown after the name of something that is there but is not a file to read;
// the job's words translate it where they show it.
const char kIsAFolder[] = N_("is a folder");
const char kIsNotAFile[] = N_("is not a file");

std::FILE* openRegularFile(const char* path, fileOpenSystem::NotAFile& found) {
    found = fileOpenSystem::NotAFile::no;
    return injected(IoCall::open) ? nullptr : fileOpenSystem::openRegular(path, found);
}

}  // namespace

std::FILE* openForReading(const char* path) {
    fileOpenSystem::NotAFile found;
    return openRegularFile(path, found);
}

std::FILE* openForReading(const char* path, IoStatus& status) {
    using fileOpenSystem::NotAFile;
    errno = 0;
    NotAFile found;
    std::FILE* file = openRegularFile(path, found);
    if (file) {
        status = IoStatus();
    } else if (found != NotAFile::no) {
        status = IoStatus::failure(found == NotAFile::folder ? kIsAFolder : kIsNotAFile);
    } else {
        // A name the system refuses outright names no existing file.
        status = IoStatus::fromErrno(errno != 0 ? errno : ENOENT);
    }
    return file;
}

int newNameError(const char* path) {
    return fileOpenSystem::nameError(path);
}

int folderNewFileError(const std::string& folder) {
    return fileOpenSystem::folderError(folder);
}

IoStatus readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size,
                std::size_t& got) {
    got = 0;
    if (const int fault = injectedFault(IoCall::read)) return IoStatus::fromErrno(fault);
    const int code = fileOpenSystem::readAt(file, offset, into, size, got);
    return code == 0 ? IoStatus() : IoStatus::fromErrno(code);
}

IoStatus writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size) {
    if (const int fault = injectedFault(IoCall::write)) return IoStatus::fromErrno(fault);
    const int code = fileOpenSystem::writeAt(file, offset, from, size);
    return code == 0 ? IoStatus() : IoStatus::fromErrno(code);
}

bool fileSize(std::FILE* file, std::uint64_t& size) {
    return fileOpenSystem::fileSize(file, size);
}
