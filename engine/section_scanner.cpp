#include "engine/section_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxNameLength = 9;

// Reads from the stream's position to the next header and stores its name. False when the
// file ends first. Reading goes on after the header's ']' (or its dropped 10th character).
bool readNextHeader(TextStream& stream, char (&name)[kMaxNameLength + 1]) {
    for (;;) {
        int c = stream.get();
        if (stream.failed()) return false;
        if (c != '[') continue;

        std::memset(name, 0, sizeof name);
        int stored = 0;
        for (;;) {
            c = stream.get();
            if (stream.failed()) return false;
            if (c == ']' || stored == kMaxNameLength) return true;
            name[stored++] = static_cast<char>(c);
        }
    }
}

}  // namespace

bool findSection(TextStream& stream, const char* section) {
    char name[kMaxNameLength + 1];
    while (readNextHeader(stream, name)) {
        if (std::strcmp(name, section) != 0) continue;
        int c;
        do {
            c = stream.get();
        } while (!stream.failed() && c != '\n');
        return true;
    }
    return false;
}

std::vector<std::string> listSections(TextStream& stream) {
    std::vector<std::string> names;
    char name[kMaxNameLength + 1];
    while (readNextHeader(stream, name)) {
        // A name compares up to its first NUL byte, and only its first header is ever found.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
    }
    return names;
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
