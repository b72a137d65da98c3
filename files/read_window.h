#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "files/io_status.h"

// Reads a file at many scattered offsets through one small block that it keeps: a patch list
// in offset order costs one read per block rather than one per patch, and a list in any other
// order no more than one per patch.
class ReadWindow {
public:
    explicit ReadWindow(std::FILE* file) : file_(file) {}

    // `size` bytes at `offset`; false when fewer are there, or when the read failed.
    bool read(std::uint64_t offset, unsigned char* into, std::size_t size);
    // The same without a copy: the bytes where the window holds them, valid until its next
    // call; null when fewer are there, or when the read failed.
    const unsigned char* view(std::uint64_t offset, std::size_t size);
    // The first read error, which also fails every later read: what a failed read delivered
    // is never compared.
    const IoStatus& status() const { return status_; }

private:
    static constexpr std::size_t kAlign = 4096;
    static constexpr std::size_t kBlock = 2 * kAlign;

    std::FILE* file_;
    std::vector<unsigned char> block_;
    // A read larger than a block, which the block cannot hold.
    std::vector<unsigned char> large_;
    std::uint64_t start_ = 0;
    IoStatus status_;
};
