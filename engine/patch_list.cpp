#include "engine/patch_list.h"

#include <cstdint>
#include <new>

#include "engine/messages.h"
#include "engine/patch_line.h"
#include "engine/section_scanner.h"
#include "files/huge_pages.h"

namespace {

// Points the records into the byte store, whose addresses are final once it is complete.
void pointIntoBytes(PatchList& list) {
    const unsigned char* next = list.bytes.data();
    for (Patch& patch : list.patches) {
        patch.oldBytes = next;
        patch.newBytes = next + patch.size;
        next += 2 * static_cast<std::size_t>(patch.size);
    }
}

// The plain way, for any layout: counts the body, then reads that many patch lines.
SectionLines countThenRead(TextStream& stream, const TextCursor& body, PatchList& list) {
    list.patches.clear();
    list.bytes.clear();
    SectionLines lines;
    lines.count = countBodyLines(body.pos, body.end);
    list.patches.reserve(static_cast<std::size_t>(lines.count));
    TextCursor in = body;
    Patch patch{};
    for (std::int32_t i = 0; i < lines.count; ++i) {
        if (const char* why = readPatchLine(in, patch, list.bytes)) {
            lines.failedLine = i + 1;
            lines.reason = why;
            break;
        }
        list.patches.push_back(patch);
    }
    stream.moveTo(in);
    pointIntoBytes(list);
    return lines;
}

}  // namespace

SectionLines readSectionLines(TextStream& stream, PatchList& list) {
    list.patches.clear();
    list.bytes.clear();
    const TextCursor body = stream.cursor();
    // Room for all the text can hold, so that nothing moves: a patch line takes at least six
    // characters, a byte two digits in each byte text. The system gives no memory to room
    // that is never written.
    const std::size_t text = static_cast<std::size_t>(body.end - body.pos);
    list.patches.reserve(text / 6 + 1);
    list.bytes.reserve(text / 2 + 1);
    preferHugePages(list.patches.data(), list.patches.capacity() * sizeof(Patch));
    preferHugePages(list.bytes.data(), list.bytes.capacity());
    const unsigned char* const byteStore = list.bytes.data();
    TextCursor in = body;
    SectionLines lines;
    Patch patch{};
    // While each patch line stands on a line of its own, each is one that the count counts,
    // and the count ends where only empty lines are left. Anything else (an empty line before
    // a patch line, a '[' inside one, a line that ends in a NUL byte or without a newline, a
    // malformed line) goes the plain way, which gives the same result.
    for (;;) {
        const char* rest = in.pos;
        while (rest != in.end && *rest == '\n')
            ++rest;
        if (rest == in.end || *rest == '[') break;
        if (rest != in.pos || lines.count == INT32_MAX) return countThenRead(stream, body, list);
        if (!readPlainPatchLine(in, patch, list.bytes)) {
            bool onOneLine = false;
            if (readPatchLine(in, patch, list.bytes, &onOneLine) || !onOneLine) {
                return countThenRead(stream, body, list);
            }
        }
        // Where the bytes will stay: the store has room for every byte the text can hold.
        const unsigned char* const bytes =
            list.bytes.data() + list.bytes.size() - 2 * static_cast<std::size_t>(patch.size);
        patch.oldBytes = bytes;
        patch.newBytes = bytes + patch.size;
        list.patches.push_back(patch);
        ++lines.count;
    }
    stream.moveTo(in);
    // Should the store have moved after all, the records follow it.
    if (list.bytes.data() != byteStore) pointIntoBytes(list);
    return lines;
}

bool reportReadError(const TextStream& stream, Reporter& report) {
    if (stream.readStatus().ok()) return false;
    report(msg::kReadError, stream.path().c_str(), stream.readStatus().reason().c_str());
    return true;
}

namespace {

bool reportSectionFound(const TextStream& stream, const char* section, std::int32_t count,
                        Reporter& report) {
    if (reportReadError(stream, report)) return false;
    if (count > 0) return true;
    if (section[0] != '\0') {
        report(msg::kNoDataInSection, section, stream.path().c_str());
    } else {
        report(msg::kNoSectionSelected, stream.path().c_str());
    }
    return false;
}

bool reportMalformedLine(const TextStream& stream, const SectionLines& lines, const char* section,
                         Reporter& report) {
    if (lines.failedLine == 0) return true;
    report(msg::kInvalidPatchLine, lines.failedLine, section, stream.path().c_str(), lines.reason);
    return false;
}

}  // namespace

SectionLines readPatchSection(TextStream& patchFile, const char* section, PatchList& list) {
    patchFile.clear();
    patchFile.rewind();
    if (findSection(patchFile, section)) return readSectionLines(patchFile, list);
    list = PatchList();
    SectionLines missing;
    missing.count = -1;
    return missing;
}

bool reportPatchSection(const TextStream& patchFile, const char* section, const SectionLines& lines,
                        Reporter& report, bool* linesFailed) {
    if (!reportSectionFound(patchFile, section, lines.count, report)) return false;
    const bool whole = reportMalformedLine(patchFile, lines, section, report);
    if (linesFailed) *linesFailed = !whole;
    return whole;
}
