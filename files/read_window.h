#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "files/io_status.h"

// Reads a file at scattered offsets through one small cached block. A patch list in offset
// order costs one read per block, any other order at most one per patch.
class ReadWindow {
public:
    explicit ReadWindow(std::FILE* file) : file_(file) {}

    // Copies `size` bytes at `offset` into `into`. Returns false if fewer exist or the read
    // failed.
    bool read(std::uint64_t offset, unsigned char* into, std::size_t size);
    // The first read error. It also fails every later read, so bytes from a failed read are
    // never compared.
    const IoStatus& status() const { return status_; }

private:
    static constexpr std::size_t kAlign = 4096;
    static constexpr std::size_t kBlock = 2 * kAlign;

    std::FILE* file_;
    std::vector<unsigned char> block_;
    std::uint64_t start_ = 0;
    IoStatus status_;
};
