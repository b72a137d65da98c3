/*
 * Reads blocks at given offsets from one file, kept open for the object's lifetime.
 */
#include "cli/target_file.h"

#include "engine/file_open.h"

TargetFile::TargetFile(const char* path) : file_(openForReading(path)) {}

TargetFile::~TargetFile() {
    if (file_) std::fclose(file_);
}

bool TargetFile::read(std::uint64_t offset, unsigned char* into, std::size_t size) const {
    if (!file_) return false;
    const bool read = seekFile(file_, offset) == 0 && std::fread(into, 1, size, file_) == size;
    // Keeps a failed read's flags from outlasting it.
    std::clearerr(file_);
    return read;
}
