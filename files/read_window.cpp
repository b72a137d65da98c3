/*
 * Serves byte ranges from one cached, aligned block, reading the file when a range falls outside
 * it. A view's pointer holds only until the next view, and a failed read makes later ones return
 * null.
 */
#include "files/read_window.h"

#include <cstring>

#include "files/file_open.h"

const unsigned char* ReadWindow::view(std::uint64_t offset, std::size_t size) {
    if (!status_.ok()) return nullptr;
    const bool inBlock = offset >= start_ && offset - start_ <= block_.size() &&
                         size <= block_.size() - (offset - start_);
    if (!inBlock) {
        std::size_t got = 0;
        // Up to kAlign - 1 bytes may precede offset in the block, so a larger size might not fit.
        if (size > kBlock - kAlign) {
            large_.resize(size);
            status_ = readAt(file_, offset, large_.data(), size, got);
            return status_.ok() && got == size ? large_.data() : nullptr;
        }
        start_ = offset - offset % kAlign;
        block_.resize(kBlock);
        status_ = readAt(file_, start_, block_.data(), kBlock, got);
        block_.resize(status_.ok() ? got : 0);
        // The file may end early: null then, though status_ stays ok.
        if (offset - start_ > block_.size() || size > block_.size() - (offset - start_)) {
            return nullptr;
        }
    }
    return block_.data() + (offset - start_);
}

bool ReadWindow::read(std::uint64_t offset, unsigned char* into, std::size_t size) {
    const unsigned char* bytes = view(offset, size);
    if (!bytes) return false;
    std::memcpy(into, bytes, size);
    return true;
}
