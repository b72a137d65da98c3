#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/io_status.h"
#include "files/whole_file.h"
#include "text/text_cursor.h"
#include "text/text_encoding.h"

// A data file's text, read whole when it is opened and then read from memory. A file that
// begins with a byte-order mark, or is UTF-8 without one, is decoded into this platform's bytes
// (decodeDataFile); any other is read byte for byte. A carriage return directly before a line feed
// is dropped, on every platform, so LF and CR LF files read alike. Like a standard stream it turns
// "failed" when a read finds the end of the text and stays so until clear(). A read error of the
// file ends the text where the good data ends: readStatus() keeps it, so that a reader can tell a
// file that failed from one that ended.
class TextStream {
public:
    TextStream() = default;
    TextStream(const TextStream&) = delete;
    TextStream& operator=(const TextStream&) = delete;

    // Opens `path` and reads all of it. False when it cannot be opened or is no file, with
    // readStatus() saying why; a file that fails partway opens, with the text before the
    // failure and readStatus() set.
    bool open(const char* path);
    // The same for a file that readWholeFile() has read already, `opened` being its result.
    bool open(const char* path, bool opened, WholeFile file);
    // An open stream holds a text, even an empty one.
    bool isOpen() const { return text_ != nullptr; }
    // The path last given to open(), whether or not it opened.
    const std::string& path() const { return path_; }

    // The next character (0 to 255), or EOF after which the stream has failed.
    int get() {
        if (pos_ == end_) {
            failed_ = true;
            return EOF;
        }
        return static_cast<unsigned char>(*pos_++);
    }
    // The rest of the text, to read faster than get(); moveTo() puts the stream where it stopped.
    TextCursor cursor() const { return TextCursor{pos_, end_, failed_}; }
    void moveTo(const TextCursor& cursor) {
        pos_ = cursor.pos;
        failed_ = cursor.failed;
    }

    // Where the next character starts, in bytes of the text (a CR LF counts two; a decoded file
    // counts its decoded text, without the mark), for messages about the file.
    std::uint64_t position() const;

    // Where the stream stands in the text it holds, for holdsUnwritable().
    std::size_t index() const { return static_cast<std::size_t>(pos_ - text_.get()); }
    // Whether the text in [from, to), indexes as index() gives them, holds a character that
    // this platform has no bytes for (TextBytes); never in a file read byte for byte.
    bool holdsUnwritable(std::size_t from, std::size_t to) const;

    bool failed() const { return failed_; }
    // The read error that ended the text, or why the file could not be opened; never cleared.
    const IoStatus& readStatus() const { return readStatus_; }
    void clear() { failed_ = false; }
    // Back to the first character; after a read error, to the end.
    bool rewind();

private:
    // Back to the state of a stream that was never opened.
    void reset();
    // Decodes text_ unless it is in single bytes.
    void decode();
    // Makes each CR LF of text_ one LF, keeping where, for position().
    void joinCrLf();

    std::string path_;
    std::unique_ptr<char[]> text_;
    std::size_t size_ = 0;
    // The index in text_ of each LF that stood after a CR, in order.
    std::vector<std::uint64_t> joinedLineEnds_;
    // The index in text_ of each character without bytes, in order.
    std::vector<std::size_t> unwritable_;
    const char* pos_ = nullptr;
    const char* end_ = nullptr;
    bool failed_ = false;
    IoStatus readStatus_;
};
