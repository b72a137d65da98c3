#pragma once

#include <ostream>
#include <streambuf>

// A stream that writes its text to `to`, which must outlive it, through writeTerminalText, so
// that no name printed can clear, retitle or rewrite a terminal. It takes no memory, so it
// prints even when memory has run out, and it never cuts an escape in two.
class TerminalStream : public std::ostream {
public:
    explicit TerminalStream(std::ostream& to);
    ~TerminalStream() override;
    TerminalStream(const TerminalStream&) = delete;
    TerminalStream& operator=(const TerminalStream&) = delete;

private:
    class Buffer : public std::streambuf {
    public:
        explicit Buffer(std::ostream& to);

    protected:
        int_type overflow(int_type c) override;
        int sync() override;

    private:
        // Writes out what is buffered, but for a last byte that may begin a C1 control when
        // more is to come.
        bool forward(bool all);

        std::ostream& to_;
        char data_[4096];
    };
    Buffer buffer_;
};
