#include "files/file_copy.h"

#include <errno.h>

#include <memory>

#include "files/file_copy_system.h"
#include "files/io_faults.h"

namespace {

constexpr std::size_t kBlock = 1 << 20;

IoStatus copyInBlocks(std::FILE* from, std::FILE* to) {
    std::unique_ptr<unsigned char[]> block(new unsigned char[kBlock]);
    for (;;) {
        if (const int fault = injectedFault(IoCall::read)) return IoStatus::fromErrno(fault);
        const std::size_t got = std::fread(block.get(), 1, kBlock, from);
        if (got < kBlock && std::ferror(from)) return IoStatus::fromErrno(errno);
        if (got > 0) {
            if (const int fault = injectedFault(IoCall::write)) return IoStatus::fromErrno(fault);
            if (std::fwrite(block.get(), 1, got, to) != got) return IoStatus::fromErrno(errno);
        }
        if (got < kBlock) break;
    }
    if (const int fault = injectedFault(IoCall::write)) return IoStatus::fromErrno(fault);
    // The last block may still sit in the stream's buffer; a full disk may show only here.
    if (std::fflush(to) != 0) return IoStatus::fromErrno(errno);
    return IoStatus();
}

}  // namespace

IoStatus copyFileData(std::FILE* from, std::FILE* to) {
    // A stream that cannot seek (a pipe) is read from where it stands: it has never been read.
    if (std::fseek(from, 0, SEEK_SET) != 0 && errno != ESPIPE) return IoStatus::fromErrno(errno);
    IoStatus status;
    if (fileCopySystem::copy(from, to, status) != fileCopySystem::Copy::unsupported) return status;
    return copyInBlocks(from, to);
}
