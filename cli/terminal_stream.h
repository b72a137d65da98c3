#pragma once

#include <ostream>
#include <streambuf>

// A stream that writes to `to` through writeTerminalText, so no name printed can clear,
// retitle or rewrite a terminal. It allocates nothing, so it still prints when memory has run
// out, and it never splits an escape. `to` must outlive it.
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
        // Writes out the buffer. Unless `all`, holds back a last byte that may begin a C1
        // control.
        bool forward(bool all);

        std::ostream& to_;
        char data_[4096];
    };
    Buffer buffer_;
};
