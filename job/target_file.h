#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/patch_verify.h"
#include "files/read_window.h"

// The target executable, open for reading only. Checks read just the bytes they compare, so a
// target of any size costs next to no memory.
class TargetFile {
public:
    explicit TargetFile(const char* path);
    ~TargetFile();
    TargetFile(const TargetFile&) = delete;
    TargetFile& operator=(const TargetFile&) = delete;

    const std::string& path() const { return path_; }
    bool readable() const { return file_ != nullptr; }
    // The open file, for the job's copy of it; null when it could not be opened.
    std::FILE* stream() const { return file_; }
    // Why it could not be opened, or the first read error; every read after one fails too.
    const IoStatus& status() const { return file_ ? window_.status() : openStatus_; }
    // The file's size in bytes; false when it cannot be told.
    bool size(std::uint64_t& bytes) const;
    // `size` bytes at `offset`; false when fewer are there, or when the read failed.
    bool read(std::uint64_t offset, unsigned char* into, std::size_t size) const;

private:
    std::string path_;
    IoStatus openStatus_;
    std::FILE* file_;
    mutable ReadWindow window_;
};

// Reads `target` for a verify pass.
ByteReader readerOver(const TargetFile& target);
