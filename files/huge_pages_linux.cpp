// files/huge_pages.h on Linux: transparent huge pages, asked for with madvise.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "files/huge_pages.h"

void preferHugePages(void* data, std::size_t size) {
#if defined(MADV_HUGEPAGE)
    // Smaller buffers are not worth a system call: a huge page is 2 MiB.
    constexpr std::size_t kWorthIt = 4u << 20;
    if (size < kWorthIt) return;
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + page - 1) & ~(page - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(page - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}
