/*
 * Collects output in a fixed buffer and passes it through writeTerminalText when the buffer fills
 * or is flushed.
 */
#include "cli/terminal_stream.h"

#include <string_view>

#include "text/terminal_text.h"

// The base is constructed before buffer_, so it starts with no buffer; rdbuf then attaches it and
// clears the error state.
TerminalStream::TerminalStream(std::ostream& to) : std::ostream(nullptr), buffer_(to) {
    rdbuf(&buffer_);
}

TerminalStream::~TerminalStream() {
    buffer_.pubsync();
}

TerminalStream::Buffer::Buffer(std::ostream& to) : to_(to) {
    setp(data_, data_ + sizeof data_);
}

// 0xC2 leads the two-byte UTF-8 form of C1 controls. If 4096 bytes end in it, 4095 go out and it
// moves to the front to await its second byte.
bool TerminalStream::Buffer::forward(bool all) {
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    const bool keepLast = !all && size > 0 && static_cast<unsigned char>(data_[size - 1]) == 0xC2;
    const std::size_t out = keepLast ? size - 1 : size;
    writeTerminalText(std::string_view(data_, out), [this](std::string_view piece) {
        to_.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    });
    if (keepLast) data_[0] = data_[size - 1];
    setp(data_, data_ + sizeof data_);
    pbump(keepLast ? 1 : 0);
    return static_cast<bool>(to_);
}

TerminalStream::Buffer::int_type TerminalStream::Buffer::overflow(int_type c) {
    if (!forward(false)) return traits_type::eof();
    // At most one byte was held back, so there is room.
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

int TerminalStream::Buffer::sync() {
    if (!forward(true)) return -1;
    to_.flush();
    return to_ ? 0 : -1;
}
