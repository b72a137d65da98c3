// The Patcher's reading of its section of the patch file.
#include "engine/patcher.h"
#include "engine/section_scanner.h"

bool Patcher::findSection(TextStream& stream) { return ::findSection(stream, sectionName); }

void Patcher::getNumberOfPatches(TextStream& stream) {
    if (!findSection(stream)) {
        error = true;
        return;
    }
    sectionLines = readSectionLines(stream, mainPatches);
    patchCount = sectionLines.count;
}

void Patcher::readPatches(TextStream& stream) {
    if (!reportMalformedLine(stream, sectionLines, sectionName, report)) {
        error = true;
        return;
    }
    patches = mainPatches.patches.data();
}

void Patcher::useMainPatches(PatchList list) {
    mainPatches = std::move(list);
    patchCount = static_cast<std::int32_t>(mainPatches.patches.size());
    patches = mainPatches.patches.data();
}
