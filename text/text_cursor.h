#pragma once

#include <cstdio>

// A read position in a text in memory, read like a TextStream: get() at the end returns EOF
// and sets `failed`.
struct TextCursor {
    const char* pos;
    const char* end;
    bool failed = false;

    int get() {
        if (pos == end) {
            failed = true;
            return EOF;
        }
        return static_cast<unsigned char>(*pos++);
    }
    // Returns the next character without taking it, or EOF at the end. Never sets `failed`.
    int peek() const { return pos == end ? EOF : static_cast<unsigned char>(*pos); }
};
