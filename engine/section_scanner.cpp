#include "engine/section_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

// Reads to the next header and stores its name, the position of its '[', whether the name was
// cut and whether it holds a character without bytes here. Stops after the ']' or the dropped
// 10th byte; false when the file ends first.
bool readNextHeader(TextStream& stream, char (&name)[kMaxSectionName + 1], bool& unwritable,
                    std::uint64_t* position = nullptr, bool* cut = nullptr) {
    for (;;) {
        int c = stream.get();
        if (stream.failed()) return false;
        if (c != '[') continue;
        if (position) *position = stream.position() - 1;

        std::memset(name, 0, sizeof name);
        const std::size_t start = stream.index();
        std::size_t stored = 0;
        for (;;) {
            c = stream.get();
            if (stream.failed()) return false;
            if (c == ']' || stored == kMaxSectionName) {
                if (cut) *cut = c != ']';
                unwritable = stream.holdsUnwritable(start, start + stored);
                return true;
            }
            name[stored++] = static_cast<char>(c);
        }
    }
}

}  // namespace

bool findSection(TextStream& stream, const char* section) {
    char name[kMaxSectionName + 1];
    bool unwritable;
    while (readNextHeader(stream, name, unwritable)) {
        if (unwritable || std::strcmp(name, section) != 0) continue;
        int c;
        do {
            c = stream.get();
        } while (!stream.failed() && c != '\n');
        return true;
    }
    return false;
}

std::vector<SectionHeader> listHeaders(TextStream& stream) {
    std::vector<SectionHeader> headers;
    char name[kMaxSectionName + 1];
    SectionHeader header;
    while (readNextHeader(stream, name, header.unwritable, &header.position, &header.cut)) {
        header.name = name;
        headers.push_back(header);
    }
    return headers;
}

std::vector<std::string> listSections(TextStream& stream) {
    std::vector<std::string> names;
    for (SectionHeader& header : listHeaders(stream)) {
        // A name compares up to its first NUL byte, and only its first header is ever found.
        if (!header.unwritable &&
            std::find(names.begin(), names.end(), header.name) == names.end()) {
            names.push_back(std::move(header.name));
        }
    }
    return names;
}

std::int32_t countBodyLines(const char* body, const char* end) {
    std::int32_t count = 0;
    char previous = '\0';
    for (const char* p = body; p != end && *p != '['; ++p) {
        if (*p == '\n' && previous != '\n' && previous != '\0' && count < INT32_MAX) ++count;
        previous = *p;
    }
    return count;
}

std::int32_t countBodyLines(TextStream& stream) {
    TextCursor body = stream.cursor();
    const std::int32_t count = countBodyLines(body.pos, body.end);
    const void* bracket = std::memchr(body.pos, '[', static_cast<std::size_t>(body.end - body.pos));
    body.pos = bracket ? static_cast<const char*>(bracket) + 1 : body.end;
    body.failed = !bracket;
    stream.moveTo(body);
    return count;
}

std::int32_t countSectionLines(TextStream& stream, const char* section) {
    if (!findSection(stream, section)) return -1;
    const std::int32_t count = countBodyLines(stream);
    stream.clear();
    stream.rewind();
    return count;
}
