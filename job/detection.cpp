#include "job/detection.h"

#include "engine/messages.h"
#include "engine/out_of_memory.h"
#include "engine/patch_list.h"
#include "engine/section_scanner.h"
#include "files/text_stream.h"
#include "job/edition.h"

bool checkEverySection(const PatchJobInputs& inputs, const TargetFile& target,
                       std::vector<JobCheck>& checks, ReportFn report) {
    return whileMemoryLasts(
        [&] {
            // Read once, for every section.
            TextStream patchFile;
            return openPatchFile(patchFile, inputs.patchFilePath, report) &&
                   checkEverySection(inputs, target, patchFile, checks, report);
        },
        [&] { report(msg::kNoMemory); });
}

bool checkEverySection(const PatchJobInputs& inputs, const TargetFile& target,
                       TextStream& patchFile, std::vector<JobCheck>& checks, ReportFn report) {
    patchFile.clear();
    patchFile.rewind();
    const std::vector<std::string> sections = listSections(patchFile);
    if (reportReadError(patchFile, report)) return false;
    for (const std::string& section : sections) {
        if (section.empty()) continue;
        const EditionChoice edition = editionOfSection(section);
        PatchJobInputs tried = inputs;
        tried.selections.version = edition.version;
        tried.customSection = edition.customSection;
        checks.push_back(checkJob(tried, target, &patchFile));
    }
    return true;
}

std::string sectionList(const std::vector<const JobCheck*>& checks) {
    std::string list;
    for (const JobCheck* check : checks) {
        if (!list.empty()) list += ", ";
        list += "[" + check->section + "]";
    }
    return list;
}

Detection decide(const std::vector<JobCheck>& checks) {
    Detection detection;
    std::vector<const JobCheck*> held;
    for (const JobCheck& check : checks) {
        if (check.outcome == JobCheck::Outcome::matches) detection.sections.push_back(&check);
        if (check.outcome == JobCheck::Outcome::alreadyPatched) held.push_back(&check);
    }
    if (detection.sections.size() == 1) {
        detection.kind = Detection::Kind::found;
    } else if (detection.sections.size() > 1) {
        detection.kind = Detection::Kind::severalMatch;
    } else if (!held.empty()) {
        detection.kind = Detection::Kind::alreadyPatched;
        detection.sections = held;
    }
    return detection;
}
