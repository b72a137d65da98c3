// The Patcher's reading of its section of the patch file.
#include <string>

#include "engine/messages.h"
#include "engine/patch_line.h"
#include "engine/patcher.h"
#include "engine/section_scanner.h"

bool Patcher::findSection(TextStream& stream) { return ::findSection(stream, sectionName); }

void Patcher::getNumberOfPatches(TextStream& stream) {
    const std::int32_t count = countSectionLines(stream, sectionName);
    if (count < 0) {
        error = true;
        return;
    }
    patchCount = count;
}

void Patcher::readPatches(TextStream& stream) {
    if (!findSection(stream)) {
        report(msg::kSectionVanished, exeName);
        error = true;
        return;
    }
    patchBytes.clear();
    std::string scratch;
    for (std::int32_t i = 0; i < patchCount; ++i) {
        if (const char* why = readPatchLine(stream, patches[i], patchBytes, scratch)) {
            report(msg::kInvalidPatchLine, i + 1, sectionName, stream.path().c_str(), why);
            error = true;
            return;
        }
    }
    // The byte store is complete, so its addresses are final now.
    const unsigned char* next = patchBytes.data();
    for (std::int32_t i = 0; i < patchCount; ++i) {
        patches[i].oldBytes = next;
        patches[i].newBytes = next + patches[i].size;
        next += 2 * static_cast<std::size_t>(patches[i].size);
    }
}
