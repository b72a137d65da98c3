#include "engine/patch_verify.h"

#include <cstring>
#include <vector>

#include "engine/messages.h"

std::int32_t firstMismatch(const Patch* patches, std::int32_t count, const ByteReader& read) {
    std::vector<unsigned char> found;
    return firstMismatchIn(patches, count, [&](std::uint64_t offset, std::size_t size) {
        found.resize(size);
        return read(offset, found.data(), size) ? found.data() : nullptr;
    });
}

void reportMismatch(Reporter& report, std::int32_t failingPatch) {
    report(msg::kMismatch, failingPatch + 1);
}

void reportMainPatchFailed(Reporter& report, std::int32_t failingPatch) {
    if (failingPatch >= 0) reportMismatch(report, failingPatch);
    report(msg::kApplyFailed);
}
