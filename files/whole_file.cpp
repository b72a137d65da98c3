#include "files/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "files/file_open.h"
#include "files/io_faults.h"

namespace {

constexpr std::size_t kReadSize = 64 * 1024;

void readAll(std::FILE* stream, WholeFile& file) {
    std::uint64_t expected = 0;
    std::size_t capacity = kReadSize;
    // A file that grows meanwhile, or whose size the system does not know, is read all the same.
    if (fileSize(stream, expected) && expected < SIZE_MAX - kReadSize) {
        capacity = static_cast<std::size_t>(expected) + kReadSize;
    }
    file.bytes.reset(new char[capacity]);
    for (;;) {
        if (capacity - file.size < kReadSize) {
            capacity = std::max(2 * capacity, file.size + kReadSize);
            std::unique_ptr<char[]> larger(new char[capacity]);
            std::memcpy(larger.get(), file.bytes.get(), file.size);
            file.bytes = std::move(larger);
        }
        if (const int fault = injectedFault(IoCall::read)) {
            file.status = IoStatus::fromErrno(fault);
            return;
        }
        const std::size_t got = std::fread(file.bytes.get() + file.size, 1, kReadSize, stream);
        file.size += got;
        if (std::ferror(stream)) {
            file.status = IoStatus::fromErrno(errno);
            return;
        }
        if (got < kReadSize) return;
    }
}

}  // namespace

bool readWholeFile(const char* path, WholeFile& file) {
    file = WholeFile();
    // Read-only, so a failed close loses nothing.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(openForReading(path, file.status),
                                                                 std::fclose);
    if (!stream) return false;
    readAll(stream.get(), file);
    return true;
}
