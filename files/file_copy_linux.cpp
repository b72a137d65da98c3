// files/file_copy.h on Linux: the kernel copies, without the data passing through this
// process, as cp does.
#include <errno.h>
#include <unistd.h>

#include "files/file_copy_system.h"
#include "files/io_faults.h"

namespace fileCopySystem {

Copy copy(std::FILE* from, std::FILE* to, IoStatus& status) {
    const int in = fileno(from);
    const int out = fileno(to);
    bool copiedAny = false;
    for (;;) {
        const int fault = injectedFault(IoCall::copy);
        const ssize_t copied = fault ? -1 : copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        const int code = fault ? fault : errno;
        if (copied > 0) {
            copiedAny = true;
            continue;
        }
        // Some files report no data to the kernel copy (an empty file, or one whose size is
        // not known in advance): the block copy then decides.
        if (copied == 0) return copiedAny ? Copy::done : Copy::unsupported;
        if (code == EINTR) continue;
        if (!copiedAny && (code == EXDEV || code == ENOSYS || code == EOPNOTSUPP ||
                           code == EINVAL || code == EBADF)) {
            return Copy::unsupported;
        }
        status = IoStatus::fromErrno(code);
        return Copy::failed;
    }
}

}  // namespace fileCopySystem
