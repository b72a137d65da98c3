/*
 * Tells whether a target already holds the main patch. Each record is cut into the runs that no
 * edit rewrites, and the target is then searched for the new bytes of those runs at their offsets.
 */
#include "job/target/already_patched.h"

#include <cstring>

namespace {

bool coveredByEdits(std::uint64_t at, const EditRecords& edits) {
    for (const Patch& edit : edits.records) {
        // The end is summed in 64 bits so that it cannot wrap for an edit near the top of the
        // offset range.
        if (edit.size > 0 && at >= edit.offset && at < edit.offset + std::uint64_t(edit.size)) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<Patch> newBytesOutsideEdits(const Patch& patch, const EditRecords& edits) {
    std::vector<Patch> runs;
    for (std::int32_t k = 0; k < patch.size;) {
        if (coveredByEdits(std::uint64_t(patch.offset) + k, edits)) {
            ++k;
            continue;
        }
        std::int32_t end = k + 1;
        while (end < patch.size && !coveredByEdits(std::uint64_t(patch.offset) + end, edits)) {
            ++end;
        }
        // A 10-byte record at 100 with an edit over 103 to 105 gives runs at 100 (3 bytes) and 106
        // (4 bytes).
        runs.push_back(Patch{patch.offset + static_cast<std::uint32_t>(k), patch.newBytes + k,
                             patch.newBytes + k, end - k});
        k = end;
    }
    return runs;
}

bool holdsMainPatch(const PatchList& list, const EditRecords& edits, const ByteReader& read) {
    std::vector<Patch> runs;
    bool changes = false;
    for (const Patch& patch : list.patches) {
        for (const Patch& run : newBytesOutsideEdits(patch, edits)) {
            const std::uint32_t k = run.offset - patch.offset;
            changes = changes || std::memcmp(patch.oldBytes + k, run.newBytes,
                                             static_cast<std::size_t>(run.size)) != 0;
            runs.push_back(run);
        }
    }
    // With no runs left `changes` is still false, so the answer is no without reading the target.
    return changes && firstMismatch(runs.data(), static_cast<std::int32_t>(runs.size()), read) < 0;
}
