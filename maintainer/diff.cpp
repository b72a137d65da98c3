#include "maintainer/diff.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "engine/patch_line.h"
#include "engine/report.h"
#include "files/file_open.h"
#include "files/file_system.h"
#include "files/staged_file.h"
#include "files/text_stream.h"
#include "job/custom_offsets.h"
#include "job/edit_table.h"
#include "job/edition.h"
#include "job/job_messages.h"
#include "job/message_capture.h"
#include "job/target_file.h"
#include "maintainer/diff_plan.h"
#include "maintainer/maintainer_messages.h"

namespace {

constexpr std::uint64_t kLargestPatchable = std::uint64_t(1) << 32;

// Reads the patched file as the section is to make it: without the edits, their sites hold
// what the main patch leaves there, the edits' old bytes.
bool readPatched(const TargetFile& file, const EditRecords* edits, std::uint64_t offset,
                 unsigned char* into, std::size_t size) {
    if (!file.read(offset, into, size)) return false;
    if (!edits) return true;
    for (const Patch& edit : edits->records) {
        for (std::int32_t k = 0; k < edit.size; ++k) {
            const std::uint64_t at = std::uint64_t(edit.offset) + k;
            if (at >= offset && at < offset + size) into[at - offset] = edit.oldBytes[k];
        }
    }
    return true;
}

// A read of `path` that failed, or found the file shorter than it was a moment before.
std::string readFailureText(const std::string& path, const IoStatus& status) {
    return status.ok() ? formatText(maintainerMsg::kReadFailed, path.c_str())
                       : formatText(msg::kReadError, path.c_str(), status.reason().c_str());
}

// The edit records whose sites --without-edits takes out, moved by the custom offsets file
// when one is given. False after telling why.
bool prepareSites(const DiffOptions& options, EditRecords& edits, std::ostream& err) {
    const EditionChoice edition = editionOfSection(options.section);
    buildDefaultEdits(edits, options.section.empty() ? 0 : edition.version);
    if (options.offsetsFile.empty()) return true;
    const char* path = options.offsetsFile.c_str();
    TextStream offsets;
    if (!offsets.open(path) && !offsets.readStatus().notThere()) {
        err << readFailureText(options.offsetsFile, offsets.readStatus()) << '\n';
        return false;
    }
    MessageCapture capture;
    if (readCustomOffsets(edits.records, offsets, options.section.c_str(), kEditCount, capture)) {
        return true;
    }
    for (const std::string& message : capture.messages())
        err << message << '\n';
    return false;
}

// Tells the size of a file of the diff. False after telling why it cannot be read.
bool openInput(const TargetFile& file, std::uint64_t& size, std::ostream& err) {
    if (!file.readable() && !file.status().notThere()) {
        err << readFailureText(file.path(), file.status()) << '\n';
        return false;
    }
    if (!file.readable() || !file.size(size)) {
        err << formatText(msg::kPatchFileNotFound, file.path().c_str()) << '\n';
        return false;
    }
    if (size > kLargestPatchable) {
        err << formatText(maintainerMsg::kTooLarge, file.path().c_str()) << '\n';
        return false;
    }
    return true;
}

// The offsets at which the two differ, block by block. Why a file could not be read, or empty.
std::string changedOffsets(const TargetFile& original, const TargetFile& patched,
                           const EditRecords* edits, std::uint64_t size,
                           std::vector<std::uint32_t>& changed) {
    constexpr std::size_t kBlock = 64 * 1024;
    std::vector<unsigned char> a(kBlock), b(kBlock);
    for (std::uint64_t offset = 0; offset < size; offset += kBlock) {
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, size - offset));
        if (!original.read(offset, a.data(), n)) {
            return readFailureText(original.path(), original.status());
        }
        if (!readPatched(patched, edits, offset, b.data(), n)) {
            return readFailureText(patched.path(), patched.status());
        }
        for (std::size_t k = 0; k < n; ++k) {
            if (a[k] != b[k]) changed.push_back(static_cast<std::uint32_t>(offset + k));
        }
    }
    return std::string();
}

// The input that --output names too, or null: writing would replace it with the lines.
const std::string* inputNamedAsOutput(const DiffOptions& options) {
    if (options.outputFile.empty()) return nullptr;
    // An offsets file is given only with --without-edits; an empty path names nothing.
    for (const std::string* input : {&options.original, &options.patched, &options.offsetsFile}) {
        if (fileSystem::sameFile(options.outputFile, *input)) return input;
    }
    return nullptr;
}

// Replaces the file at `path` with `text`, byte for byte; a failure leaves the old file as it
// was. False after telling why.
bool writeOutput(const std::string& path, const std::string& text, std::ostream& err) {
    StagedFile file;
    IoStatus status = file.createToReplace(path);
    if (status.ok()) status = writeAt(file.stream(), 0, text.data(), text.size());
    if (status.ok()) status = file.replace();
    if (status.ok()) return true;
    err << formatText(maintainerMsg::kCannotWrite, path.c_str(), status.reason().c_str()) << '\n';
    return false;
}

}  // namespace

bool runDiff(const DiffOptions& options, std::ostream& out, std::ostream& err) {
    std::uint64_t size = 0, patchedSize = 0;
    const TargetFile original(options.original.c_str());
    if (!openInput(original, size, err)) return false;
    const TargetFile patched(options.patched.c_str());
    if (!openInput(patched, patchedSize, err)) return false;
    if (size != patchedSize) {
        err << formatText(maintainerMsg::kSizesDiffer, options.original.c_str(),
                          static_cast<unsigned long long>(size), options.patched.c_str(),
                          static_cast<unsigned long long>(patchedSize))
            << '\n';
        return false;
    }
    if (const std::string* input = inputNamedAsOutput(options)) {
        err << formatText(maintainerMsg::kOutputIsInput, options.outputFile.c_str(), input->c_str())
            << '\n';
        return false;
    }
    EditRecords edits;
    if (options.withoutEdits && !prepareSites(options, edits, err)) return false;
    const EditRecords* sites = options.withoutEdits ? &edits : nullptr;

    std::vector<std::uint32_t> changed;
    const std::string unread = changedOffsets(original, patched, sites, size, changed);
    if (!unread.empty()) {
        err << unread << '\n';
        return false;
    }
    std::string text;
    if (!options.section.empty()) text = "[" + options.section + "]\n";
    std::vector<unsigned char> oldBytes, newBytes;
    for (const PlannedLine& line :
         planPatchLines(changed, static_cast<std::uint32_t>(options.maxBytes))) {
        oldBytes.resize(line.size);
        newBytes.resize(line.size);
        // Both were read in full just before: only a failing disk or a change meanwhile fails.
        if (!original.read(line.offset, oldBytes.data(), line.size)) {
            err << readFailureText(options.original, original.status()) << '\n';
            return false;
        }
        if (!readPatched(patched, sites, line.offset, newBytes.data(), line.size)) {
            err << readFailureText(options.patched, patched.status()) << '\n';
            return false;
        }
        appendPatchLine(text, Patch{line.offset, oldBytes.data(), newBytes.data(),
                                    static_cast<std::int32_t>(line.size)});
    }
    if (options.outputFile.empty()) {
        out << text << std::flush;
    } else if (!writeOutput(options.outputFile, text, err)) {
        return false;
    }
    if (changed.empty()) {
        err << formatText(maintainerMsg::kIdentical, options.original.c_str(),
                          options.patched.c_str())
            << '\n';
    }
    return true;
}
