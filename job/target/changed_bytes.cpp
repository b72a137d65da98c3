#include "job/target/changed_bytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Lays `write` over `bytes`, which were read at `offset`, where the two overlap.
void overlay(std::uint64_t offset, unsigned char* bytes, std::size_t size, const Patch& write) {
    const std::uint64_t from = std::max<std::uint64_t>(write.offset, offset);
    const std::uint64_t to =
        std::min<std::uint64_t>(std::uint64_t(write.offset) + write.size, offset + size);
    if (from < to) {
        std::memcpy(bytes + (from - offset), write.newBytes + (from - write.offset), to - from);
    }
}

// Lays `writes`, in list order, over `bytes`, which were read at `offset`.
void overlay(std::uint64_t offset, unsigned char* bytes, std::size_t size,
             const std::vector<const Patch*>& writes) {
    for (const Patch* write : writes)
        overlay(offset, bytes, size, *write);
}

bool byOffset(const Patch& a, const Patch& b) {
    return a.offset < b.offset;
}

std::vector<const Patch*> pointersTo(const Patch* patches, std::size_t count) {
    std::vector<const Patch*> pointers;
    for (std::size_t i = 0; i < count; ++i) {
        if (patches[i].size > 0) pointers.push_back(&patches[i]);
    }
    return pointers;
}

}  // namespace

ByteReader readerAfter(const TargetFile& target, const PatchList& main) {
    // In a list sorted by offset, as patch files usually are, only the writes from a range's
    // start less the longest write up to its end can reach into it; any other list is gone
    // through whole.
    const std::vector<Patch>& writes = main.patches;
    const bool sorted = std::is_sorted(writes.begin(), writes.end(), byOffset);
    std::uint64_t longest = 0;
    for (const Patch& write : writes) {
        longest = std::max<std::uint64_t>(longest, static_cast<std::uint64_t>(write.size));
    }
    return [&target, &writes, sorted, longest](std::uint64_t offset, unsigned char* into,
                                               std::size_t size) {
        if (!target.read(offset, into, size)) return false;
        auto first = writes.begin();
        auto last = writes.end();
        if (sorted) {
            const auto before = [](const Patch& write, std::uint64_t at) {
                return write.offset < at;
            };
            first = std::lower_bound(first, last, offset - std::min(offset, longest), before);
            last = std::lower_bound(first, last, offset + size, before);
        }
        for (; first != last; ++first) {
            if (first->size > 0) overlay(offset, into, size, *first);
        }
        return true;
    };
}

// Each run of overlapping writes is read once and written over in list order, the edits last,
// so that overlaps count as the job would write them.
std::size_t countChangedBytes(const TargetFile& target, const PatchList& main,
                              const EditRecords& edits) {
    std::vector<const Patch*> writes = pointersTo(main.patches.data(), main.patches.size());
    const std::size_t mainCount = writes.size();
    for (const Patch* edit : pointersTo(edits.records, kEditCount))
        writes.push_back(edit);
    const auto offsetOrder = [&writes](std::size_t a, std::size_t b) {
        return writes[a]->offset < writes[b]->offset;
    };
    // Main patches usually come in offset order already; the few edits are put in their
    // places after it, behind writes at the same offset, which come first in list order.
    std::vector<std::size_t> byOffset(mainCount);
    for (std::size_t i = 0; i < mainCount; ++i)
        byOffset[i] = i;
    if (!std::is_sorted(byOffset.begin(), byOffset.end(), offsetOrder)) {
        std::stable_sort(byOffset.begin(), byOffset.end(), offsetOrder);
    }
    for (std::size_t i = mainCount; i < writes.size(); ++i) {
        byOffset.insert(std::upper_bound(byOffset.begin(), byOffset.end(), i, offsetOrder), i);
    }

    std::size_t changed = 0;
    std::vector<unsigned char> before, after;
    std::vector<const Patch*> run;
    for (std::size_t first = 0; first < byOffset.size();) {
        const std::uint64_t start = writes[byOffset[first]]->offset;
        std::uint64_t end = start;
        std::size_t last = first;
        for (; last < byOffset.size() && (last == first || writes[byOffset[last]]->offset < end);
             ++last) {
            const Patch* write = writes[byOffset[last]];
            end = std::max<std::uint64_t>(end, std::uint64_t(write->offset) + write->size);
        }
        // The run's writes in list order, which is index order.
        std::sort(byOffset.begin() + first, byOffset.begin() + last);
        run.clear();
        for (std::size_t k = first; k < last; ++k)
            run.push_back(writes[byOffset[k]]);

        const std::size_t size = static_cast<std::size_t>(end - start);
        before.assign(size, 0);
        if (!target.read(start, before.data(), size)) return 0;
        after = before;
        overlay(start, after.data(), size, run);
        for (std::size_t k = 0; k < size; ++k)
            changed += before[k] != after[k];
        first = last;
    }
    return changed;
}

ChangedBytes countChangedBytes(JobFiles& files, const PatchList& main, const EditRecords& edits) {
    ChangedBytes changed;
    changed.count = countChangedBytes(files.target(), main, edits);
    changed.failure = files.readFailure();
    if (changed.failure) changed.count = 0;
    return changed;
}
