#include "engine/section_scanner.h"

#include <cstring>

namespace {

constexpr int kMaxNameLength = 9;

}  // namespace

bool findSection(TextStream& stream, const char* section) {
    for (;;) {
        int c = stream.get();
        if (stream.failed()) return false;
        if (c != '[') continue;

        char name[kMaxNameLength + 1] = {};
        int stored = 0;
        for (;;) {
            c = stream.get();
            if (stream.failed()) return false;
            if (c == ']' || stored == kMaxNameLength) break;
            name[stored++] = static_cast<char>(c);
        }
        if (std::strcmp(name, section) != 0) continue;

        do {
            c = stream.get();
        } while (!stream.failed() && c != '\n');
        return true;
    }
}

std::int32_t countBodyLines(TextStream& stream) {
    std::int32_t count = 0;
    int previous = '\0';
    for (;;) {
        const int c = stream.get();
        if (stream.failed() || c == '[') break;
        if (c == '\n' && previous != '\n' && previous != '\0' && count < INT32_MAX) ++count;
        previous = c;
    }
    return count;
}

std::int32_t countSectionLines(TextStream& stream, const char* section) {
    if (!findSection(stream, section)) return -1;
    const std::int32_t count = countBodyLines(stream);
    stream.clear();
    stream.rewind();
    return count;
}
