#include "files/block_writer.h"

#include <algorithm>
#include <cstring>

#include "files/file_open.h"

void BlockWriter::write(std::uint64_t offset, const unsigned char* bytes, std::size_t size) {
    if (size == 0 || !status_.ok()) return;
    const std::uint64_t start = offset - offset % kAlign;
    // A string may cross one 4096 boundary: 10 bytes at 8190 give start 4096 and 4094 + 10 = 4104,
    // within 8192.
    const bool fitsABlock = offset - start + size <= kBlock;
    // start_ outlives a flush, so it counts only while something is waiting.
    const bool sameBlock = (single_ || !block_.empty()) && start == start_;
    if (fitsABlock && sameBlock) {
        gather(offset, bytes, size);
        return;
    }
    // What waits goes out first, so that where strings overlap the later one wins.
    flush();
    if (!fitsABlock) {
        writeOut(offset, bytes, size);
        return;
    }
    single_ = bytes;
    singleOffset_ = offset;
    singleSize_ = size;
    start_ = start;
}

void BlockWriter::gather(std::uint64_t offset, const unsigned char* bytes, std::size_t size) {
    if (block_.empty()) {
        // A second string in this block: read the block, then copy in the waiting one.
        const unsigned char* waiting = single_;
        single_ = nullptr;
        block_.resize(kBlock);
        std::size_t got = 0;
        status_ = readAt(file_, start_, block_.data(), kBlock, got);
        if (!status_.ok()) {
            block_.clear();
            return;
        }
        block_.resize(got);
        const std::size_t at = static_cast<std::size_t>(singleOffset_ - start_);
        // Past the end of the file the copy grows with zero bytes.
        if (at + singleSize_ > block_.size()) block_.resize(at + singleSize_);
        std::memcpy(block_.data() + at, waiting, singleSize_);
        dirtyFrom_ = at;
        dirtyTo_ = at + singleSize_;
    }
    const std::size_t at = static_cast<std::size_t>(offset - start_);
    if (at + size > block_.size()) block_.resize(at + size);
    std::memcpy(block_.data() + at, bytes, size);
    dirtyFrom_ = std::min(dirtyFrom_, at);
    dirtyTo_ = std::max(dirtyTo_, at + size);
}

void BlockWriter::writeOut(std::uint64_t offset, const unsigned char* bytes, std::size_t size) {
    if (status_.ok()) status_ = writeAt(file_, offset, bytes, size);
}

bool BlockWriter::flush() {
    if (single_) {
        writeOut(singleOffset_, single_, singleSize_);
        single_ = nullptr;
    } else if (!block_.empty()) {
        // Unchanged bytes outside the dirty range are not written back.
        writeOut(start_ + dirtyFrom_, block_.data() + dirtyFrom_, dirtyTo_ - dirtyFrom_);
        block_.clear();
    }
    return status_.ok();
}
