#include "maintainer/lint.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/report.h"
#include "job/default_files.h"
#include "maintainer/lint_formats.h"
#include "maintainer/maintainer_messages.h"

namespace {

// A custom offsets file is known by its name: any name with "offsets" in it, in any case.
bool isOffsetsFile(const std::string& path) {
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
    // taken as the name. A directory with "offsets" in its name does not count.
    std::string name = path.substr(path.find_last_of("/\\") + 1);
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("offsets") != std::string::npos;
}

struct LintedFile {
    DataFile data;
    bool read = false;  // and its sections are worth checking against the other file's
    bool offsets = false;
    Findings findings;
};

// Taken from `sections` and not from `headers`, so a header that no job can choose does not hide a
// missing section.
std::set<std::string> sectionNames(const DataFile& file) {
    std::set<std::string> names;
    for (const SectionBody& section : file.sections)
        names.insert(section.name);
    return names;
}

// Warns of sections in one file that the other lacks: a job needs both.
void lintPair(LintedFile& patches, LintedFile& offsets) {
    const std::set<std::string> inPatches = sectionNames(patches.data);
    const std::set<std::string> inOffsets = sectionNames(offsets.data);
    const auto report = [](LintedFile& in, const std::set<std::string>& other,
                           const LintedFile& otherFile, const char* text) {
        for (const SectionBody& section : in.data.sections) {
            if (other.count(section.name)) continue;
            in.findings.warning(
                in.data.text.lineOf(section.headerPosition),
                formatText(text, escapedName(section.name).c_str(), otherFile.data.path.c_str()));
        }
    };
    // Run once in each direction, so that a warning lands in the file that has the section, at its
    // header, and names the file that lacks it.
    report(patches, inOffsets, offsets, maintainerMsg::kPatchSectionWithoutOffsets);
    report(offsets, inPatches, patches, maintainerMsg::kOffsetsSectionWithoutPatch);
}

}  // namespace

bool runLint(const LintOptions& options, std::ostream& out) {
    std::vector<std::string> paths = options.files;
    if (paths.empty()) paths = {kDefaultPatchFile, kDefaultOffsetsFile};

    Findings targetFindings(options.exeName);
    std::unique_ptr<TargetFile> target;
    if (!options.exeName.empty()) {
        target = std::make_unique<TargetFile>(options.exeName.c_str());
        std::uint64_t size = 0;
        if (!target->size(size)) {
            const IoStatus& status = target->status();
            targetFindings.error(
                0, formatText(maintainerMsg::kCannotOpen,
                              status.ok() ? std::strerror(EIO) : status.reason().c_str()));
            target.reset();
        }
    }

    std::vector<LintedFile> files;
    for (const std::string& path : paths) {
        files.push_back(LintedFile{DataFile{}, false, isOffsetsFile(path), Findings(path)});
        LintedFile& file = files.back();
        const std::string unread = readDataFile(path, file.data);
        if (!unread.empty()) {
            file.findings.error(0, unread);
            continue;
        }
        file.read = lintEncoding(file.data, file.findings);
        if (!file.read) continue;
        lintSectionRules(file.data, file.findings);
        if (file.offsets) {
            lintOffsetsFile(file.data, file.findings);
        } else {
            lintPatchFile(file.data, target.get(), file.findings);
        }
    }
    for (LintedFile& patches : files) {
        for (LintedFile& offsets : files) {
            if (patches.read && offsets.read && !patches.offsets && offsets.offsets) {
                lintPair(patches, offsets);
            }
        }
    }

    // After a failed read of the executable, lintAgainstTarget skipped the later sections;
    // this error says why.
    if (target && !target->status().ok()) {
        targetFindings.error(
            0, formatText(maintainerMsg::kCannotRead, target->status().reason().c_str()));
    }
    std::size_t errors = targetFindings.count(Finding::Severity::error);
    std::size_t warnings = 0;
    targetFindings.print(out);
    for (const LintedFile& file : files) {
        file.findings.print(out);
        errors += file.findings.count(Finding::Severity::error);
        warnings += file.findings.count(Finding::Severity::warning);
    }
    out.flush();
    return errors == 0 && !(options.strict && warnings > 0);
}
