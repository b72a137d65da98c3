#include "engine/read_window.h"

#include <cstring>

#include "engine/file_open.h"

bool ReadWindow::read(std::uint64_t offset, unsigned char* into, std::size_t size) {
    const bool inBlock = offset >= start_ && offset - start_ <= block_.size() &&
                         size <= block_.size() - (offset - start_);
    if (!inBlock) {
        if (size > kBlock - kAlign) return readAt(file_, offset, into, size) == size;
        start_ = offset - offset % kAlign;
        block_.resize(kBlock);
        block_.resize(readAt(file_, start_, block_.data(), kBlock));
        if (offset - start_ > block_.size() || size > block_.size() - (offset - start_)) {
            return false;
        }
    }
    std::memcpy(into, block_.data() + (offset - start_), size);
    return true;
}
