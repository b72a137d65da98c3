/*
 * Tries a patch job on bytes held in memory and says how it would end, without writing a file.
 * readTarget loads the target once, and checkJob then runs the steps for one section: prepare the
 * edits, load the section's patch list, compare the main patch with the target, and compare the
 * edits with a copy that already has the main patch. The first step that fails decides the
 * outcome. Messages reported on the way are captured into the JobCheck, from which describeOutcome
 * makes a one-line status.
 */
#include "cli/job_check.h"

#include <cstdio>
#include <cstring>

#include "cli/cli_messages.h"
#include "cli/message_capture.h"
#include "cli/text_format.h"
#include "engine/file_open.h"
#include "engine/messages.h"
#include "engine/patch_list.h"
#include "engine/patch_verify.h"
#include "job/job_messages.h"

namespace {

// The reader keeps a reference to `bytes`, not a copy, so the string must outlive it.
ByteReader readerOver(const std::string& bytes) {
    return [&bytes](std::uint64_t offset, unsigned char* into, std::size_t size) {
        // Subtracting instead of adding offset and size keeps the test from overflowing. With 10
        // bytes, offset 8 and size 4, 4 > 2 refuses the read.
        if (offset > bytes.size() || size > bytes.size() - offset) return false;
        std::memcpy(into, bytes.data() + offset, size);
        return true;
    };
}

// The write pass on bytes in memory: every record's new bytes, in list order.
void writeInto(std::string& bytes, const Patch* patches, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const Patch& patch = patches[i];
        if (patch.size <= 0) continue;
        const std::size_t size = static_cast<std::size_t>(patch.size);
        // A record past the end grows the string, with zeros in any gap: 10 bytes and a 2-byte
        // record at offset 12 give 14 bytes, of which 10 and 11 are zero.
        if (bytes.size() < patch.offset + size) bytes.resize(patch.offset + size, '\0');
        std::memcpy(&bytes[patch.offset], patch.newBytes, size);
    }
}

bool coveredByEdits(std::uint64_t at, const EditRecords& edits) {
    for (const Patch& edit : edits.records) {
        // The end is exclusive and the sum is 64-bit, so a range near the top of 32-bit offsets
        // does not wrap.
        if (edit.size > 0 && at >= edit.offset && at < edit.offset + std::uint64_t(edit.size)) {
            return true;
        }
    }
    return false;
}

// The main patch is there already: its new bytes at every record, and not all of them equal
// to the old ones (a list that changes nothing cannot tell). Bytes that the edits rewrite are
// left out, since a job puts its own choices there: without that, a file that this tool
// patched would never count.
bool holdsMainPatch(const PatchList& list, const EditRecords& edits, const ByteReader& read) {
    // The records cut into the runs of bytes that no edit touches, each expected to read as
    // its new bytes.
    std::vector<Patch> runs;
    bool changes = false;
    for (const Patch& patch : list.patches) {
        // Cuts one record around the edits. For 8 bytes at offset 100 and an edit on 103 and 104,
        // the runs are 100 to 102 and 105 to 107.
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
            // The new bytes fill both slots, because here the target is expected to hold them
            // already.
            runs.push_back(Patch{patch.offset + static_cast<std::uint32_t>(k), patch.newBytes + k,
                                 patch.newBytes + k, end - k});
            k = end;
        }
    }
    // A negative index means that no run differs. With no runs at all, `changes` is still false
    // and so is the answer.
    return changes && firstMismatch(runs.data(), static_cast<std::int32_t>(runs.size()), read) < 0;
}

std::size_t countDifferences(const std::string& a, const std::string& b) {
    // Bytes that only the longer string has count as different: "abc" against "abxde" gives 2 for
    // the length and 1 for the third byte.
    std::size_t count = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        if (a[i] != b[i]) ++count;
    }
    return count;
}

JobCheck::Outcome verify(const PatchList& list, const EditRecords& edits, const std::string& target,
                         JobCheck& check) {
    const std::int32_t mainMismatch = firstMismatch(
        list.patches.data(), static_cast<std::int32_t>(list.patches.size()), readerOver(target));
    if (mainMismatch >= 0) {
        // Counted from 0, while messages and status lines add 1. It is set even when the target
        // turns out to be patched already.
        check.failingPatch = mainMismatch;
        if (holdsMainPatch(list, edits, readerOver(target))) {
            return JobCheck::Outcome::alreadyPatched;
        }
        MessageCapture::report(msg::kMismatch, mainMismatch + 1);
        MessageCapture::report(msg::kApplyFailed);
        return JobCheck::Outcome::mainMismatch;
    }
    // The edits are compared with the target as the main patch leaves it, so that patch must go
    // into the copy first.
    std::string patched = target;
    writeInto(patched, list.patches.data(), list.patches.size());
    const std::int32_t editMismatch = firstMismatch(edits.records, kEditCount, readerOver(patched));
    if (editMismatch >= 0) {
        check.failingPatch = editMismatch;
        MessageCapture::report(msg::kMismatch, editMismatch + 1);
        return JobCheck::Outcome::editMismatch;
    }
    writeInto(patched, edits.records, kEditCount);
    // Compared with the untouched target, so a byte written by both passes counts once, and one
    // that ends up as it was not at all.
    check.bytesChanged = countDifferences(target, patched);
    return JobCheck::Outcome::matches;
}

JobCheck::Outcome runSteps(const PatchJobInputs& inputs, const TargetImage& target,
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
    // Tested after the edits and before the patch list is loaded; this order decides which message
    // comes out when several things are wrong.
    if (!target.readable) {
        MessageCapture::report(msg::kTargetNotFound, inputs.exeName);
        return JobCheck::Outcome::fails;
    }
    PatchList list;
    if (!loadPatchList(inputs.patchFilePath, check.section.c_str(), inputs.exeName,
                       MessageCapture::report, list)) {
        return JobCheck::Outcome::fails;
    }
    return verify(list, edits, target.bytes, check);
}

}  // namespace

TargetImage readTarget(const char* exeName) {
    TargetImage target;
    std::FILE* file = openForReading(exeName);
    if (!file) return target;
    char block[64 * 1024];
    std::size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0)
        target.bytes.append(block, got);
    // The error flag has to be read before the file is closed. An empty file still counts as
    // readable.
    target.readable = !std::ferror(file);
    std::fclose(file);
    if (!target.readable) target.bytes.clear();
    return target;
}

JobCheck checkJob(const PatchJobInputs& inputs, const TargetImage& target) {
    JobCheck check;
    MessageCapture capture;
    // Must be set before runSteps, which takes the section from `check`.
    check.section = sectionNameFor(inputs.selections.version, inputs.customSection);
    check.outcome = runSteps(inputs, target, check);
    check.messages = capture.messages();
    return check;
}

std::string describeOutcome(const JobCheck& check) {
    switch (check.outcome) {
        case JobCheck::Outcome::matches:
            return cliMsg::kStatusMatches;
        case JobCheck::Outcome::alreadyPatched:
            return cliMsg::kStatusAlreadyPatched;
        case JobCheck::Outcome::mainMismatch:
            return formatText(cliMsg::kStatusMainMismatch, check.failingPatch + 1);
        case JobCheck::Outcome::editMismatch:
            return formatText(cliMsg::kStatusEditMismatch, check.failingPatch + 1);
        case JobCheck::Outcome::fails:
            break;
    }
    // A job that failed before any comparison is described by its first message, or by an empty
    // text if there is none.
    return check.messages.empty() ? std::string() : check.messages.front();
}
