#pragma once

#include <cstdio>

// A reading position in a text in memory; it reads as a TextStream does. get() at the end
// returns EOF and sets `failed`.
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
    // The character get() would return, without taking it; EOF at the end, without failing.
    int peek() const { return pos == end ? EOF : static_cast<unsigned char>(*pos); }
};
