// lint for patch files: each section is read as the job reads it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/messages.h"
#include "engine/patch_line.h"
#include "engine/patch_verify.h"
#include "engine/report.h"
#include "files/text_stream.h"
#include "job/target_file.h"
#include "maintainer/lint_formats.h"
#include "maintainer/maintainer_messages.h"

namespace {

struct ReadPatch {
    Patch patch;
    std::int32_t number;  // from 1, as the job's messages count patches
    unsigned line;
};

// Warns of empty lines before a patch line: their line ends are read into its offset field.
void lintEmptyLines(const DataFile& file, const SectionBody& section, Findings& findings) {
    const std::vector<DataFileText::Line> lines = file.text.linesIn(section.start, section.end);
    std::size_t counted = 0;  // one past the last line the job's count counts
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string text = file.text.textOf(lines[i]);
        if (lines[i].ended && !text.empty() && text.back() != '\0') counted = i + 1;
    }
    for (std::size_t i = 0; i + 1 < counted; ++i) {
        if (lines[i].ended && file.text.textOf(lines[i]).empty()) {
            findings.warning(file.text.lineOf(lines[i].begin),
                             formatText(maintainerMsg::kEmptyLineBeforePatch,
                                        escapedName(section.name).c_str()));
        }
    }
}

// Reads the section's patch lines, going on after a malformed line so one run shows them
// all. Returns false if any line was malformed.
bool lintPatchLines(const DataFile& file, const SectionBody& section, std::vector<ReadPatch>& read,
                    std::vector<unsigned char>& bytes, std::uint64_t& stop, Findings& findings) {
    TextStream* found = findSectionOf(file, section);
    if (!found) return false;
    TextStream& stream = *found;
    const std::string& raw = file.text.bytes();
    std::vector<std::size_t> at;  // where each patch's bytes start in `bytes`
    bool clean = true;
    for (std::int32_t i = 0; i < section.lineCount; ++i) {
        const std::uint64_t before = stream.position();
        const std::size_t size = bytes.size();
        Patch patch{};
        if (const char* why = readPatchLine(stream, patch, bytes)) {
            clean = false;
            bytes.resize(size);
            const std::uint64_t where = stream.position();
            findings.error(file.text.lineOf(where > before ? where - 1 : before),
                           formatText(maintainerMsg::kInvalidPatchLine, i + 1,
                                      escapedName(section.name).c_str(), why));
            if (stream.failed()) break;
            if (where > 0 && raw[where - 1] == '\n') continue;
            int c;
            do {
                c = stream.get();
            } while (!stream.failed() && c != '\n');
            continue;
        }
        at.push_back(size);
        read.push_back(ReadPatch{patch, i + 1, file.text.lineOf(stream.position() - 1)});
    }
    for (std::size_t k = 0; k < read.size(); ++k) {
        read[k].patch.oldBytes = bytes.data() + at[k];
        read[k].patch.newBytes = bytes.data() + at[k] + read[k].patch.size;
    }
    stop = stream.position();
    return clean;
}

// Warns of lines after the last patch line read. Only a line ending in a NUL byte, which the
// count skips but the reader does not, leaves any.
void lintUnreadLines(const DataFile& file, const SectionBody& section, std::uint64_t stop,
                     Findings& findings) {
    for (const DataFileText::Line& line : file.text.linesIn(stop, section.end)) {
        if (!line.ended || file.text.textOf(line).find_first_not_of(" \t") == std::string::npos) {
            continue;
        }
        findings.warning(file.text.lineOf(line.begin),
                         formatText(maintainerMsg::kNulLine, escapedName(section.name).c_str()));
    }
}

void lintPatches(const std::vector<ReadPatch>& read, Findings& findings) {
    for (const ReadPatch& r : read) {
        const std::size_t size = static_cast<std::size_t>(r.patch.size);
        if (std::memcmp(r.patch.oldBytes, r.patch.newBytes, size) == 0) {
            findings.warning(r.line, formatText(maintainerMsg::kNoChange, r.number));
        }
    }
    // Sorted by offset, a patch that starts before the farthest end so far overlaps the patch
    // that reaches there.
    std::vector<const ReadPatch*> byOffset;
    for (const ReadPatch& r : read) {
        if (r.patch.size > 0) byOffset.push_back(&r);
    }
    std::stable_sort(byOffset.begin(), byOffset.end(), [](const ReadPatch* a, const ReadPatch* b) {
        return a->patch.offset < b->patch.offset;
    });
    const ReadPatch* farthest = nullptr;
    std::uint64_t farthestEnd = 0;
    for (const ReadPatch* r : byOffset) {
        const std::uint64_t end = std::uint64_t(r->patch.offset) + r->patch.size;
        if (farthest && r->patch.offset < farthestEnd) {
            const ReadPatch* later = r->number > farthest->number ? r : farthest;
            const ReadPatch* earlier = later == r ? farthest : r;
            findings.warning(later->line,
                             formatText(maintainerMsg::kOverlap, later->number, earlier->number,
                                        earlier->line, later->number));
        }
        if (end > farthestEnd) {
            farthest = r;
            farthestEnd = end;
        }
    }
}

void lintAgainstTarget(const SectionBody& section, unsigned headerLine, bool clean,
                       const std::vector<ReadPatch>& read, const TargetFile& target,
                       Findings& findings) {
    const char* exe = target.path().c_str();
    std::uint64_t size = 0;
    target.size(size);
    std::vector<Patch> patches;
    for (const ReadPatch& r : read) {
        patches.push_back(r.patch);
        if (std::uint64_t(r.patch.offset) + r.patch.size > size) {
            findings.warning(r.line, formatText(maintainerMsg::kPastEnd, r.number, exe,
                                                static_cast<unsigned long long>(size)));
        }
    }
    if (!clean) return;
    const std::string name = escapedName(section.name);
    const std::int32_t mismatch = firstMismatch(
        patches.data(), static_cast<std::int32_t>(patches.size()), readerOver(target));
    // After a failed read, a match cannot be judged; runLint reports the error.
    if (!target.status().ok()) return;
    findings.note(headerLine, mismatch < 0
                                  ? formatText(maintainerMsg::kSectionMatches, name.c_str(), exe)
                                  : formatText(maintainerMsg::kSectionDiffers, name.c_str(), exe,
                                               read[mismatch].number, read[mismatch].line));
}

}  // namespace

void lintPatchFile(const DataFile& file, const TargetFile* target, Findings& findings) {
    for (const SectionBody& section : file.sections) {
        const unsigned headerLine = file.text.lineOf(section.headerPosition);
        if (section.lineCount == 0) {
            const std::string name = escapedName(section.name);
            const std::string job =
                formatText(msg::kNoDataInSection, name.c_str(), file.path.c_str());
            findings.warning(headerLine,
                             formatText(maintainerMsg::kNoPatchLines, name.c_str(), job.c_str()));
            continue;
        }
        lintEmptyLines(file, section, findings);
        std::vector<ReadPatch> read;
        std::vector<unsigned char> bytes;
        std::uint64_t stop = 0;
        const bool clean = lintPatchLines(file, section, read, bytes, stop, findings);
        if (clean) lintUnreadLines(file, section, stop, findings);
        lintPatches(read, findings);
        if (target) lintAgainstTarget(section, headerLine, clean, read, *target, findings);
    }
}
