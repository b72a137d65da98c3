#include "job/job_check.h"

#include <algorithm>
#include <cstring>

#include "engine/messages.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "job/job_messages.h"
#include "job/message_capture.h"

ByteReader readerOver(const TargetFile& target) {
    return [&target](std::uint64_t offset, unsigned char* into, std::size_t size) {
        return target.read(offset, into, size);
    };
}

namespace {

// Lays `writes`, in list order, over `bytes`, which were read at `offset`.
void overlay(std::uint64_t offset, unsigned char* bytes, std::size_t size,
             const std::vector<const Patch*>& writes) {
    const std::uint64_t end = offset + size;
    for (const Patch* write : writes) {
        const std::uint64_t from = std::max<std::uint64_t>(write->offset, offset);
        const std::uint64_t to = std::min<std::uint64_t>(std::uint64_t(write->offset) + write->size, end);
        if (from >= to) continue;
        std::memcpy(bytes + (from - offset), write->newBytes + (from - write->offset), to - from);
    }
}

std::vector<const Patch*> pointersTo(const Patch* patches, std::size_t count) {
    std::vector<const Patch*> pointers;
    for (std::size_t i = 0; i < count; ++i) {
        if (patches[i].size > 0) pointers.push_back(&patches[i]);
    }
    return pointers;
}

// Reads the target as it will be once the main patch is written: what the edits verify.
ByteReader readerAfter(const TargetFile& target, const PatchList& main) {
    return [&target, writes = pointersTo(main.patches.data(), main.patches.size())](
               std::uint64_t offset, unsigned char* into, std::size_t size) {
        if (!target.read(offset, into, size)) return false;
        overlay(offset, into, size, writes);
        return true;
    };
}

// The number of bytes in which the finished file would differ from the target. The writes
// are grouped into runs of overlapping ranges; each run is read once and written over in
// list order, the edits last. Verified writes lie inside the target, so only a read error can
// make a read fail; the count is then of no use, and the caller looks at the target's status.
std::size_t countChangedBytes(const TargetFile& target, const PatchList& main,
                              const EditRecords& edits) {
    std::vector<const Patch*> writes = pointersTo(main.patches.data(), main.patches.size());
    const std::size_t mainCount = writes.size();
    for (const Patch* edit : pointersTo(edits.records, kEditCount)) writes.push_back(edit);
    const auto offsetOrder = [&writes](std::size_t a, std::size_t b) {
        return writes[a]->offset < writes[b]->offset;
    };
    // Main patches usually come in offset order already; the few edits are put in their
    // places after it, behind writes at the same offset, which come first in list order.
    std::vector<std::size_t> byOffset(mainCount);
    for (std::size_t i = 0; i < mainCount; ++i) byOffset[i] = i;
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
        for (std::size_t k = first; k < last; ++k) run.push_back(writes[byOffset[k]]);

        const std::size_t size = static_cast<std::size_t>(end - start);
        before.assign(size, 0);
        if (!target.read(start, before.data(), size)) return 0;
        after = before;
        overlay(start, after.data(), size, run);
        for (std::size_t k = 0; k < size; ++k) changed += before[k] != after[k];
        first = last;
    }
    return changed;
}

bool coveredByEdits(std::uint64_t at, const EditRecords& edits) {
    for (const Patch& edit : edits.records) {
        if (edit.size > 0 && at >= edit.offset && at < edit.offset + std::uint64_t(edit.size)) {
            return true;
        }
    }
    return false;
}

// Cuts `patch` into the runs of its bytes that no edit rewrites. True when the old and new
// bytes differ somewhere in them.
bool runsOutsideEdits(const Patch& patch, const EditRecords& edits, std::vector<Patch>& runs) {
    bool changes = false;
    for (std::int32_t k = 0; k < patch.size;) {
        if (coveredByEdits(std::uint64_t(patch.offset) + k, edits)) {
            ++k;
            continue;
        }
        std::int32_t end = k + 1;
        while (end < patch.size && !coveredByEdits(std::uint64_t(patch.offset) + end, edits)) {
            ++end;
        }
        const std::size_t size = static_cast<std::size_t>(end - k);
        if (std::memcmp(patch.oldBytes + k, patch.newBytes + k, size) != 0) changes = true;
        runs.push_back(Patch{patch.offset + static_cast<std::uint32_t>(k), patch.newBytes + k,
                             patch.newBytes + k, end - k});
        k = end;
    }
    return changes;
}

}  // namespace

std::vector<Patch> newBytesOutsideEdits(const Patch& patch, const EditRecords& edits) {
    std::vector<Patch> runs;
    runsOutsideEdits(patch, edits, runs);
    return runs;
}

bool holdsMainPatch(const PatchList& list, const EditRecords& edits, const ByteReader& read) {
    std::vector<Patch> runs;
    bool changes = false;
    for (const Patch& patch : list.patches) {
        if (runsOutsideEdits(patch, edits, runs)) changes = true;
    }
    return changes && firstMismatch(runs.data(), static_cast<std::int32_t>(runs.size()), read) < 0;
}

namespace {

// A read of the target that failed is no data: the check fails with the reason, and is never
// taken for a mismatch. True after reporting it.
bool readFailed(const TargetFile& target, const char* exeName, JobCheck& check) {
    if (target.status().ok()) return false;
    check.failingPatch = -1;
    MessageCapture::report(msg::kReadError, exeName, target.status().reason().c_str());
    return true;
}

JobCheck::Outcome verify(const PatchList& list, const EditRecords& edits,
                         const TargetFile& target, const char* exeName, JobCheck& check) {
    const std::int32_t mainMismatch = firstMismatch(
        list.patches.data(), static_cast<std::int32_t>(list.patches.size()), readerOver(target));
    if (readFailed(target, exeName, check)) return JobCheck::Outcome::fails;
    if (mainMismatch >= 0) {
        check.failingPatch = mainMismatch;
        const bool patchedBefore = holdsMainPatch(list, edits, readerOver(target));
        if (readFailed(target, exeName, check)) return JobCheck::Outcome::fails;
        if (patchedBefore) return JobCheck::Outcome::alreadyPatched;
        MessageCapture::report(msg::kMismatch, mainMismatch + 1);
        MessageCapture::report(msg::kApplyFailed);
        return JobCheck::Outcome::mainMismatch;
    }
    const std::int32_t editMismatch =
        firstMismatch(edits.records, kEditCount, readerAfter(target, list));
    if (readFailed(target, exeName, check)) return JobCheck::Outcome::fails;
    if (editMismatch >= 0) {
        check.failingPatch = editMismatch;
        MessageCapture::report(msg::kMismatch, editMismatch + 1);
        return JobCheck::Outcome::editMismatch;
    }
    check.bytesChanged = countChangedBytes(target, list, edits);
    if (readFailed(target, exeName, check)) return JobCheck::Outcome::fails;
    return JobCheck::Outcome::matches;
}

JobCheck::Outcome runSteps(const PatchJobInputs& inputs, const TargetFile& target,
                           JobCheck& check) {
    if (check.section.empty()) {
        MessageCapture::report(msg::kNoCustomSection);
        return JobCheck::Outcome::fails;
    }
    EditRecords edits;
    if (!prepareEdits(edits, inputs.selections, check.section, inputs.offsetsPath,
                      MessageCapture::report)) {
        return JobCheck::Outcome::fails;
    }
    if (!target.readable()) {
        MessageCapture::report(msg::kTargetNotFound, inputs.exeName);
        return JobCheck::Outcome::fails;
    }
    PatchList list;
    if (!loadPatchList(inputs.patchFilePath, check.section.c_str(), inputs.exeName,
                       MessageCapture::report, list)) {
        return JobCheck::Outcome::fails;
    }
    return verify(list, edits, target, inputs.exeName, check);
}

}  // namespace

JobCheck checkJob(const PatchJobInputs& inputs, const TargetFile& target) {
    JobCheck check;
    MessageCapture capture;
    check.section = sectionNameFor(inputs.selections.version, inputs.customSection);
    check.outcome = runSteps(inputs, target, check);
    check.messages = capture.messages();
    return check;
}
