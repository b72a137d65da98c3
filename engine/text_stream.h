#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/io_status.h"

// A read-only character stream over a data file. A carriage return directly before a line
// feed is dropped, on every platform, so LF and CR LF files read alike. Like a standard
// stream it turns "failed" when a read finds the end of the file (or an error) and stays
// so until clear(). A read error also ends the text for good: readStatus() keeps it, so
// that a reader can tell a file that failed from one that ended.
class TextStream {
public:
    TextStream() = default;
    ~TextStream();
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    // Opens `path` for reading. False when it cannot be opened or is a folder.
    bool open(const char* path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    const std::string& path() const { return path_; }

    // The next character (0 to 255), or EOF after which the stream has failed.
    int get() {
        if (end_ - pos_ < 2) return getNearEnd();
        const unsigned char c = *pos_++;
        if (c == '\r' && *pos_ == '\n') return *pos_++;
        return c;
    }
    // The character get() would return, without taking it; EOF at the end (not failing).
    int peek();

    // Where the next character starts, in bytes from the start of the file: what a line of a
    // message about the file is counted from.
    std::uint64_t position() const {
        return bufferOffset_ + static_cast<std::uint64_t>(pos_ - buffer_);
    }

    bool failed() const { return failed_; }
    // The first read error, never cleared; what came after it is not read.
    const IoStatus& readStatus() const { return readStatus_; }
    void clear() { failed_ = false; }
    // Back to the first character. False when the file cannot seek (a pipe), and the stream
    // has then failed.
    bool rewind();

private:
    // Makes at least `count` bytes available unless the file ends first.
    void fill(std::size_t count);
    int getNearEnd();

    static constexpr std::size_t kBufferSize = 64 * 1024;
    std::FILE* file_ = nullptr;
    std::string path_;
    unsigned char* buffer_ = nullptr;
    const unsigned char* pos_ = nullptr;
    const unsigned char* end_ = nullptr;
    std::uint64_t bufferOffset_ = 0;  // of buffer_[0] in the file
    bool failed_ = false;
    IoStatus readStatus_;
};
