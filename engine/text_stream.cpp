#include "engine/text_stream.h"

#include <cerrno>
#include <cstring>

#include "engine/file_open.h"
#include "engine/io_faults.h"

TextStream::~TextStream() { close(); }

bool TextStream::open(const char* path) {
    close();
    file_ = openForReading(path);
    if (!file_) return false;
    path_ = path;
    buffer_ = new unsigned char[kBufferSize];
    pos_ = end_ = buffer_;
    bufferOffset_ = 0;
    failed_ = false;
    readStatus_ = IoStatus();
    return true;
}

void TextStream::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    delete[] buffer_;
    buffer_ = nullptr;
    pos_ = end_ = nullptr;
}

bool TextStream::rewind() {
    // As a standard stream's failed seek does: a file that cannot go back (a pipe) leaves the
    // stream failed, so the next search ends at once instead of reading on from wherever the
    // last one stopped.
    if (!file_ || seekFile(file_, 0) != 0) {
        failed_ = true;
        return false;
    }
    pos_ = end_ = buffer_;
    bufferOffset_ = 0;
    return true;
}

void TextStream::fill(std::size_t count) {
    if (!file_ || !readStatus_.ok()) return;
    std::size_t available = static_cast<std::size_t>(end_ - pos_);
    if (available >= count) return;
    bufferOffset_ += static_cast<std::uint64_t>(pos_ - buffer_);
    std::memmove(buffer_, pos_, available);
    pos_ = buffer_;
    end_ = buffer_ + available;
    while (available < count) {
        if (const int fault = injectedFault(IoCall::read)) {
            readStatus_ = IoStatus::fromErrno(fault);
            break;
        }
        const std::size_t got = std::fread(buffer_ + available, 1, kBufferSize - available, file_);
        // What came before an error is good data; nothing after it is read.
        if (std::ferror(file_)) readStatus_ = IoStatus::fromErrno(errno);
        if (got == 0) break;
        available += got;
        end_ = buffer_ + available;
        if (!readStatus_.ok()) break;
    }
}

int TextStream::getNearEnd() {
    fill(2);
    if (pos_ == end_) {
        failed_ = true;
        return EOF;
    }
    const unsigned char c = *pos_++;
    if (c == '\r' && pos_ != end_ && *pos_ == '\n') return *pos_++;
    return c;
}

int TextStream::peek() {
    fill(2);
    if (pos_ == end_) return EOF;
    if (pos_[0] == '\r' && end_ - pos_ >= 2 && pos_[1] == '\n') return '\n';
    return pos_[0];
}
