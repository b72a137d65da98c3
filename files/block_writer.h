#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "files/io_status.h"

// Writes byte strings at scattered offsets of a file, with the effect of writing each in
// turn. Consecutive strings in one small block are gathered into a copy of the block and
// written together: a patch list in offset order costs two system calls per block, any other
// order at most one per patch.
//
// After the first failed read or write, nothing more is written: the bytes between gathered
// strings come from a read, and a failed read gives nothing to write back.
class BlockWriter {
public:
    explicit BlockWriter(std::FILE* file) : file_(file) {}

    // `bytes` must stay valid until the next write() or flush().
    void write(std::uint64_t offset, const unsigned char* bytes, std::size_t size);
    // Writes what is gathered. Returns false if any read or write so far has failed.
    bool flush();
    // The first failure, with the system's reason.
    const IoStatus& status() const { return status_; }

private:
    static constexpr std::size_t kAlign = 4096;
    static constexpr std::size_t kBlock = 2 * kAlign;

    void gather(std::uint64_t offset, const unsigned char* bytes, std::size_t size);
    void writeOut(std::uint64_t offset, const unsigned char* bytes, std::size_t size);

    std::FILE* file_;
    IoStatus status_;
    // A lone string, not yet joined by another in its block.
    const unsigned char* single_ = nullptr;
    std::uint64_t singleOffset_ = 0;
    std::size_t singleSize_ = 0;
    // Or the copy of the block that several strings went into, and the range they changed.
    std::vector<unsigned char> block_;
    std::uint64_t start_ = 0;
    std::size_t dirtyFrom_ = 0;
    std::size_t dirtyTo_ = 0;
};
