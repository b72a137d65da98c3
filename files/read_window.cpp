#include "files/read_window.h"

#include <cstring>

#include "files/file_open.h"

bool ReadWindow::read(std::uint64_t offset, unsigned char* into, std::size_t size) {
    if (!status_.ok()) return false;
    const auto inBlock = [&] {
        return offset >= start_ && offset - start_ <= block_.size() &&
               size <= block_.size() - (offset - start_);
    };
    if (!inBlock()) {
        std::size_t got = 0;
        if (size > kBlock - kAlign) {
            status_ = readAt(file_, offset, into, size, got);
            return status_.ok() && got == size;
        }
        start_ = offset - offset % kAlign;
        block_.resize(kBlock);
        status_ = readAt(file_, start_, block_.data(), kBlock, got);
        block_.resize(status_.ok() ? got : 0);
        if (!inBlock()) return false;
    }
    std::memcpy(into, block_.data() + (offset - start_), size);
    return true;
}
