/*
 * Works out in memory what a job would make of the target. Both uses rest on overlay: readerAfter
 * lays the main patch over whatever is read, while countChangedBytes lays all the writes over a
 * copy of the bytes and compares it with the original. The form that takes JobFiles drops the
 * count when a file has failed.
 */
#include "job/target/changed_bytes.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

namespace {

// Lays `write` over `bytes`, which were read at `offset`, where the two overlap.
void overlay(std::uint64_t offset, unsigned char* bytes, std::size_t size, const Patch& write) {
    // For 8 bytes read at 100 and a 4-byte write at 106, the overlap is 106 to 107, so 2 bytes
    // land at index 6.
    const std::uint64_t from = std::max<std::uint64_t>(write.offset, offset);
    const std::uint64_t to =
        std::min<std::uint64_t>(std::uint64_t(write.offset) + write.size, offset + size);
    if (from < to) {
        std::memcpy(bytes + (from - offset), write.newBytes + (from - write.offset), to - from);
    }
}

}  // namespace

ByteReader readerAfter(const TargetFile& target, const PatchList& main) {
    return [&target, &main](std::uint64_t offset, unsigned char* into, std::size_t size) {
        if (!target.read(offset, into, size)) return false;
        for (const Patch& write : main.patches)
            overlay(offset, into, size, write);
        return true;
    };
}

// Each run of overlapping writes is read once and written over in list order, the edits last,
// so that overlaps count as the job would write them.
std::size_t countChangedBytes(const TargetFile& target, const PatchList& main,
                              const EditRecords& edits) {
    std::vector<const Patch*> writes;
    for (const Patch& patch : main.patches)
        if (patch.size > 0) writes.push_back(&patch);
    for (const Patch& edit : edits.records)
        if (edit.size > 0) writes.push_back(&edit);
    const auto endOf = [](const Patch* write) {
        return std::uint64_t(write->offset) + write->size;
    };
    // Indices into `writes`, which is in list order, sorted by offset.
    std::vector<std::size_t> order(writes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&writes](std::size_t a, std::size_t b) {
        return writes[a]->offset < writes[b]->offset;
    });

    std::size_t changed = 0;
    std::vector<unsigned char> before, after;
    for (std::size_t first = 0, last; first < order.size(); first = last) {
        const std::uint64_t start = writes[order[first]]->offset;
        std::uint64_t end = endOf(writes[order[first]]);
        // A write that starts exactly at the end reached so far opens a new run: writes over 10 to
        // 13, 12 to 19 and 20 to 21 give the runs 10 to 19 and 20 to 21.
        for (last = first + 1; last < order.size() && writes[order[last]]->offset < end; ++last)
            end = std::max(end, endOf(writes[order[last]]));
        // Sorting the indices by value brings back the list order that sorting by offset had lost.
        std::sort(order.begin() + first, order.begin() + last);

        before.resize(static_cast<std::size_t>(end - start));
        if (!target.read(start, before.data(), before.size())) return 0;
        after = before;
        for (std::size_t k = first; k < last; ++k)
            overlay(start, after.data(), after.size(), *writes[order[k]]);
        // Comparing the final bytes counts a byte written twice once, and one written back to its
        // old value not at all.
        for (std::size_t k = 0; k < before.size(); ++k)
            changed += before[k] != after[k];
    }
    return changed;
}

ChangedBytes countChangedBytes(JobFiles& files, const PatchList& main, const EditRecords& edits) {
    ChangedBytes changed;
    changed.count = countChangedBytes(files.target(), main, edits);
    // Asked after the count, because the reads made for it can themselves fail.
    changed.failure = files.readFailure();
    if (changed.failure) changed.count = 0;
    return changed;
}
