#include "engine/file_copy.h"

#include <memory>

#if defined(__linux__)
#include <errno.h>
#include <unistd.h>
#endif

namespace {

constexpr std::size_t kBlock = 1 << 20;

bool copyInBlocks(std::FILE* from, std::FILE* to) {
    std::unique_ptr<unsigned char[]> block(new unsigned char[kBlock]);
    for (;;) {
        const std::size_t got = std::fread(block.get(), 1, kBlock, from);
        if (got > 0 && std::fwrite(block.get(), 1, got, to) != got) return false;
        if (got < kBlock) return !std::ferror(from);
    }
}

#if defined(__linux__)
enum class KernelCopy { done, failed, unsupported };

// Lets the kernel copy, without the data passing through this process, as cp does.
KernelCopy copyInKernel(int from, int to) {
    bool copiedAny = false;
    for (;;) {
        const ssize_t copied = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        if (copied == 0) return copiedAny ? KernelCopy::done : KernelCopy::unsupported;
        if (!copiedAny && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP ||
                           errno == EINVAL || errno == EBADF)) {
            return KernelCopy::unsupported;
        }
        return KernelCopy::failed;
    }
}
#endif

}  // namespace

bool copyFileData(std::FILE* from, std::FILE* to) {
#if defined(__linux__)
    // Some files report no data to the kernel copy (an empty file, or one whose size is not
    // known in advance); the block copy then decides.
    switch (copyInKernel(fileno(from), fileno(to))) {
        case KernelCopy::done: return true;
        case KernelCopy::failed: return false;
        case KernelCopy::unsupported: break;
    }
#endif
    return copyInBlocks(from, to);
}
