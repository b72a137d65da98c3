// The Patcher's reading of its section of the patch file.
#include "engine/patch_list.h"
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
    if (!readPatchList(stream, sectionName, patches, patchCount, patchBytes, exeName, report)) {
        error = true;
    }
}
