#include "engine/file_copy.h"

#include <errno.h>

#include <memory>

#include "engine/io_faults.h"

#if defined(__linux__)
#include <unistd.h>
#endif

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

#if defined(__linux__)
enum class KernelCopy { done, failed, unsupported };

// Lets the kernel copy, without the data passing through this process, as cp does.
KernelCopy copyInKernel(int from, int to, IoStatus& status) {
    bool copiedAny = false;
    for (;;) {
        const int fault = injectedFault(IoCall::copy);
        const ssize_t copied = fault ? -1 : copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        const int code = fault ? fault : errno;
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (copied == 0) return copiedAny ? KernelCopy::done : KernelCopy::unsupported;
        if (code == EINTR) continue;
        if (!copiedAny && (code == EXDEV || code == ENOSYS || code == EOPNOTSUPP ||
                           code == EINVAL || code == EBADF)) {
            return KernelCopy::unsupported;
        }
        status = IoStatus::fromErrno(code);
        return KernelCopy::failed;
    }
}
#endif

}  // namespace

IoStatus copyFileData(std::FILE* from, std::FILE* to) {
#if defined(__linux__)
    // Some files report no data to the kernel copy (an empty file, or one whose size is not
    // known in advance); the block copy then decides.
    IoStatus status;
    if (copyInKernel(fileno(from), fileno(to), status) != KernelCopy::unsupported) return status;
#endif
    return copyInBlocks(from, to);
}
