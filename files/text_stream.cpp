#include "files/text_stream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "files/whole_file.h"

bool TextStream::open(const char* path) {
    WholeFile file;
    const bool opened = readWholeFile(path, file);
    return open(path, opened, std::move(file));
}

bool TextStream::open(const char* path, bool opened, WholeFile file) {
    reset();
    path_ = path;
    readStatus_ = file.status;
    if (!opened) return false;
    text_ = std::move(file.bytes);
    size_ = file.size;
    decode();
    joinCrLf();
    pos_ = text_.get();
    end_ = pos_ + size_;
    return true;
}

void TextStream::reset() {
    path_.clear();
    text_.reset();
    size_ = 0;
    joinedLineEnds_.clear();
    unwritable_.clear();
    pos_ = end_ = nullptr;
    failed_ = false;
    readStatus_ = IoStatus();
}

void TextStream::decode() {
    std::string decoded;
    const DecodedText found = decodeDataFile(std::string_view(text_.get(), size_), decoded);
    if (found.encoding == TextEncoding::singleBytes) return;
    unwritable_ = found.unwritable;
    text_.reset(new char[decoded.size() + 1]);
    std::memcpy(text_.get(), decoded.data(), decoded.size());
    size_ = decoded.size();
}

void TextStream::joinCrLf() {
    char* text = text_.get();
    const char* cr = size_ > 0 ? static_cast<const char*>(std::memchr(text, '\r', size_)) : nullptr;
    if (!cr) return;
    std::size_t to = static_cast<std::size_t>(cr - text);
    // The characters without bytes move with the text.
    auto unwritable = std::lower_bound(unwritable_.begin(), unwritable_.end(), to);
    for (std::size_t from = to; from < size_; ++from) {
        if (text[from] == '\r' && from + 1 < size_ && text[from + 1] == '\n') {
            // The index is that of the LF about to be written. "a\r\nb\r\n" becomes "a\nb\n" with
            // 1 and 3 kept; position() at "b", index 2, counts one smaller entry and gives 3, its
            // place in the longer text.
            joinedLineEnds_.push_back(to);
            continue;
        }
        // Rewritten in place: the entries stay in order, as `to` only grows and never passes
        // `from`.
        if (unwritable != unwritable_.end() && *unwritable == from) *unwritable++ = to;
        text[to++] = text[from];
    }
    size_ = to;
}

bool TextStream::holdsUnwritable(std::size_t from, std::size_t to) const {
    const auto first = std::lower_bound(unwritable_.begin(), unwritable_.end(), from);
    return first != unwritable_.end() && *first < to;
}

std::uint64_t TextStream::position() const {
    const std::uint64_t at = static_cast<std::uint64_t>(pos_ - text_.get());
    return at + static_cast<std::uint64_t>(
                    std::lower_bound(joinedLineEnds_.begin(), joinedLineEnds_.end(), at) -
                    joinedLineEnds_.begin());
}

bool TextStream::rewind() {
    if (!isOpen()) {
        failed_ = true;
        return false;
    }
    pos_ = readStatus_.ok() ? text_.get() : end_;
    return true;
}
