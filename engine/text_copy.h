#pragma once

#include <cstring>

// A text that an object keeps for itself: an allocation of the text's length plus one byte,
// holding the text and its terminating NUL. The caller releases it with delete[].
inline char* copyText(const char* text) {
    const std::size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}
