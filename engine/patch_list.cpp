#include "engine/patch_list.h"

#include <new>
#include <string>

#include "engine/messages.h"
#include "engine/patch_line.h"
#include "engine/section_scanner.h"

bool readPatchList(TextStream& stream, const char* section, Patch* records, std::int32_t count,
                   std::vector<unsigned char>& bytes, const char* exeName, ReportFn report) {
    if (!findSection(stream, section)) {
        if (!reportReadError(stream, report)) report(msg::kSectionVanished, exeName);
        return false;
    }
    bytes.clear();
    std::string scratch;
    for (std::int32_t i = 0; i < count; ++i) {
        if (const char* why = readPatchLine(stream, records[i], bytes, scratch)) {
            if (!reportReadError(stream, report)) {
                report(msg::kInvalidPatchLine, i + 1, section, stream.path().c_str(), why);
            }
            return false;
        }
    }
    // The byte store is complete, so its addresses are final now.
    const unsigned char* next = bytes.data();
    for (std::int32_t i = 0; i < count; ++i) {
        records[i].oldBytes = next;
        records[i].newBytes = next + records[i].size;
        next += 2 * static_cast<std::size_t>(records[i].size);
    }
    return true;
}

bool reportReadError(const TextStream& stream, ReportFn report) {
    if (stream.readStatus().ok()) return false;
    report(msg::kReadError, stream.path().c_str(), stream.readStatus().reason().c_str());
    return true;
}

void reportNoPatchLines(const char* section, const char* path, ReportFn report) {
    if (section[0] != '\0') {
        report(msg::kNoDataInSection, section, path);
    } else {
        report(msg::kNoSectionSelected, path);
    }
}

bool loadPatchList(const char* path, const char* section, const char* exeName, ReportFn report,
                   PatchList& list) {
    TextStream stream;
    if (!stream.open(path)) {
        report(msg::kPatchFileNotFound, path);
        return false;
    }
    const std::int32_t count = countSectionLines(stream, section);
    if (reportReadError(stream, report)) return false;
    if (count <= 0) {
        reportNoPatchLines(section, path, report);
        return false;
    }
    try {
        list.patches.assign(static_cast<std::size_t>(count), Patch{});
    } catch (const std::bad_alloc&) {
        report(msg::kOutOfMemory, section, path);
        return false;
    }
    return readPatchList(stream, section, list.patches.data(), count, list.bytes, exeName, report);
}
