#include "engine/patch_list.h"

#include <cstdint>
#include <new>

#include "engine/messages.h"
#include "engine/patch_line.h"
#include "engine/section_scanner.h"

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

}  // namespace

SectionLines readSectionLines(TextStream& stream, PatchList& list) {
    list.patches.clear();
    list.bytes.clear();
    SectionLines lines;
    TextCursor in = stream.cursor();
    lines.count = countBodyLines(in.pos, in.end);
    list.patches.reserve(static_cast<std::size_t>(lines.count));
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
