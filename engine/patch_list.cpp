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
    if (reportReadError(patchFile, report)) return false;
    const char* path = patchFile.path().c_str();
    if (lines.count <= 0) {
        if (section[0] != '\0') {
            report(msg::kNoDataInSection, section, path);
        } else {
            report(msg::kNoSectionSelected, path);
        }
        return false;
    }
    if (linesFailed) *linesFailed = lines.failedLine != 0;
    if (lines.failedLine == 0) return true;
    report(msg::kInvalidPatchLine, lines.failedLine, section, path, lines.reason);
    return false;
}
