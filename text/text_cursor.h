#pragma once

#include <cstdio>

// A reading position in a text held in memory, for readers that take it apart character by
// character: it reads as a TextStream does, only without a call per character. get() past the
// end returns EOF, after which the cursor has failed.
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
    // The character get() would return, without taking it; EOF at the end (not failing).
    int peek() const { return pos == end ? EOF : static_cast<unsigned char>(*pos); }
};
