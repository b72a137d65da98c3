#include "job/target_file.h"

#include "files/file_open.h"

// The order of the members in the class matters: openStatus_ must exist before the open fills it,
// and file_ before window_ takes it.
TargetFile::TargetFile(const char* path)
    : path_(path), file_(openForReading(path, openStatus_)), window_(file_) {}

TargetFile::~TargetFile() {
    if (file_) std::fclose(file_);
}

bool TargetFile::read(std::uint64_t offset, unsigned char* into, std::size_t size) const {
    return file_ && window_.read(offset, into, size);
}

bool TargetFile::size(std::uint64_t& bytes) const {
    return file_ && fileSize(file_, bytes);
}

// The reader holds a reference, so `target` must outlive it.
ByteReader readerOver(const TargetFile& target) {
    return [&target](std::uint64_t offset, unsigned char* into, std::size_t size) {
        return target.read(offset, into, size);
    };
}
