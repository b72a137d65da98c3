#include "maintainer/identify.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/report.h"
#include "job/job_files.h"
#include "job/selections.h"
#include "job/target/target_identity.h"
#include "maintainer/maintainer_messages.h"

namespace {

// Why the edits match no known setting, for the maintainers.
std::string whyUnknown(const EditSetting& setting) {
    // settingOf stops at the first site it cannot read, so the other fields tell nothing then and
    // this reason stands alone. The message counts edits from 1: index 6 is shown as edit 7.
    if (setting.editPastEnd >= 0)
        return formatText(maintainerMsg::kEditPastEnd, setting.editPastEnd + 1);
    std::string why;
    if (setting.resolution < 0) why = maintainerMsg::kNoResolution;
    if (!setting.worldMapKnown) {
        why += (why.empty() ? "" : "; ") + std::string(maintainerMsg::kNoWorldMap);
    }
    return why;
}

// What `section` says the file is, for the maintainers, or empty if it explains nothing.
std::string sayIdentity(const KnownSection& section, const std::string& fileName,
                        const TargetFile& file) {
    const SectionIdentity identity = identifyWith(section, file);
    const char* name = section.name.c_str();
    const EditSetting& setting = identity.setting;
    switch (identity.kind) {
        case SectionIdentity::Kind::none:
            return std::string();
        case SectionIdentity::Kind::unpatchedTarget:
            return formatText(maintainerMsg::kTarget, fileName.c_str(), name);
        case SectionIdentity::Kind::copy:
            break;
    }
    if (!setting.known()) {
        return formatText(maintainerMsg::kUnknownEdits, fileName.c_str(), name,
                          whyUnknown(setting).c_str());
    }
    const char* resolution = resolutionName(setting.resolution);
    return setting.slowWorldMap
               ? formatText(maintainerMsg::kCopySlowed, fileName.c_str(), name, resolution,
                            setting.worldMapValue)
               : formatText(maintainerMsg::kCopyNotSlowed, fileName.c_str(), name, resolution);
}

// The section state closest to the file, with the first patch where they differ.
std::string closest(const std::vector<KnownSection>& sections, const IdentifyOptions& options,
                    const TargetFile& file) {
    const Nearness best = closestState(sections, file);
    if (!best.section) {
        return formatText(maintainerMsg::kUnknownNothingClose, options.file.c_str(),
                          options.patchFile.c_str());
    }
    const std::vector<Patch>& patches = best.section->list->patches;
    return formatText(maintainerMsg::kUnknown, options.file.c_str(),
                      best.mainPatch ? maintainerMsg::kStateMainPatch : maintainerMsg::kStateTarget,
                      best.section->name.c_str(), best.matching, best.compared,
                      best.firstDiffering + 1,
                      static_cast<unsigned>(patches[best.firstDiffering].offset));
}

}  // namespace

bool runIdentify(const IdentifyOptions& options, std::ostream& out, std::ostream& err) {
    JobFiles files(options.file.c_str(), options.patchFile.c_str(), options.offsetsFile.c_str());
    std::optional<JobOutcome> failure = files.failureBeforeChecks();
    std::vector<KnownSection> sections;
    std::vector<std::string> answers;
    bool identified = false;
    if (!failure) {
        const TargetFile& file = files.target();
        sections = readKnownSections(files);
        for (const KnownSection& section : sections) {
            const std::string answer = sayIdentity(section, options.file, file);
            if (!answer.empty()) answers.push_back(answer);
        }
        identified = !answers.empty();
        if (!identified) answers.push_back(closest(sections, options, file));
        // A failed read makes the answers so far worthless: report only the error.
        failure = files.readFailure();
    }
    if (failure) {
        for (const std::string& line : fileFailureLines(*failure))
            err << line << '\n';
        err.flush();
        return false;
    }
    // Each custom offsets message once; those edits stay at their built-in offsets.
    std::set<std::string> told;
    for (const KnownSection& section : sections) {
        for (const std::string& message : section.offsetsMessages) {
            if (told.insert(message).second) {
                err << formatText(maintainerMsg::kOffsetsNotUsed, message.c_str()) << '\n';
            }
        }
    }
    for (const std::string& answer : answers)
        out << answer << '\n';
    out.flush();
    return identified;
}
