#include "engine/patch_verify.h"

#include <cstring>
#include <vector>

#include "engine/messages.h"

std::int32_t firstMismatch(const Patch* patches, std::int32_t count, const ByteReader& read) {
    std::vector<unsigned char> found;
    for (std::int32_t i = 0; i < count; ++i) {
        const Patch& patch = patches[i];
        if (patch.size <= 0) continue;
        const std::size_t size = static_cast<std::size_t>(patch.size);
        found.resize(size);
        if (!read(patch.offset, found.data(), size) ||
            std::memcmp(found.data(), patch.oldBytes, size) != 0) {
            return i;
        }
    }
    return -1;
}

void reportMismatch(Reporter& report, std::int32_t failingPatch) {
    report(msg::kMismatch, failingPatch + 1);
}

void reportMainPatchFailed(Reporter& report, std::int32_t failingPatch) {
    if (failingPatch >= 0) reportMismatch(report, failingPatch);
    report(msg::kApplyFailed);
}
