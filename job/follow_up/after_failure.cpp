#include "job/follow_up/after_failure.h"

#include <cerrno>
#include <optional>

#include "engine/out_of_memory.h"
#include "engine/report.h"
#include "files/file_open.h"
#include "files/path_parts.h"
#include "files/platform.h"
#include "job/edition.h"
#include "job/follow_up/failure_messages.h"
#include "job/target/job_check.h"
#include "job/target/target_identity.h"
#include "lang/translation.h"
#include "text/shell_word.h"

namespace {

// The command that tells a maintainer more about the target, for these files.
std::string identifyCommand(const PatchJobInputs& inputs) {
    std::string command = "kesmora-patch identify " + shellWord(inputs.exeName, WordKind::path);
    if (std::string(inputs.patchFilePath) != kDefaultPatchFile) {
        command += " -p " + shellWord(inputs.patchFilePath, WordKind::path);
    }
    if (std::string(inputs.offsetsPath) != kDefaultOffsetsFile) {
        command += " -c " + shellWord(inputs.offsetsPath, WordKind::path);
    }
    return command;
}

std::string describeCopy(const std::string& name, const EditSetting& setting) {
    const char* section = name.c_str();
    if (!setting.known()) return formatText(msg::kCopyUnknownSetting, section);
    const char* resolution = resolutionName(setting.resolution);
    return setting.slowWorldMap
               ? formatText(msg::kCopySlowed, section, resolution, setting.worldMapValue)
               : formatText(msg::kCopyNotSlowed, section, resolution);
}

// The sections whose main patch the target holds, with the edits' setting; empty if none.
std::string copiesOf(const std::vector<KnownSection>& sections, const TargetFile& target) {
    std::string text;
    for (const KnownSection& section : sections) {
        const SectionIdentity identity = identifyWith(section, target);
        if (identity.kind != SectionIdentity::Kind::copy) continue;
        if (!text.empty()) text += translated(msg::kCopySeparator);
        text += describeCopy(section.name, identity.setting);
    }
    return text;
}

// How to choose `section`, whose job would succeed: one of the five editions, or a section to
// type by hand.
std::string howToChoose(const std::string& section, const char* exe, FrontEnd form) {
    const char* name = section.c_str();
    const std::int32_t version = editionOfSection(section).version;
    const bool custom = isCustomVersion(version);
    if (form == FrontEnd::commandLine) {
        const std::string value = custom ? shellWord(section) : editionShortName(version);
        return custom ? formatText(msg::kOtherSectionCommandLine, exe, name, value.c_str())
                      : formatText(msg::kOtherEditionCommandLine, exe, name, value.c_str());
    }
    if (custom) return formatText(msg::kOtherSection, exe, name, name);
    const char* button = editionButtonLabel(version);
    return formatText(msg::kOtherEdition, exe, button, button);
}

const KnownSection* knownSection(const std::vector<KnownSection>& sections,
                                 const std::string& name) {
    for (const KnownSection& section : sections) {
        if (section.name == name) return &section;
    }
    return nullptr;
}

// No section fits: the first whose every patch matches though its job fails (an edit, the
// custom offsets), else the state that the target comes closest to; then how to learn more.
std::string closestSection(const std::vector<JobCheck>& checks,
                           const std::vector<KnownSection>& sections, const TargetFile& target,
                           const PatchJobInputs& inputs) {
    const char* exe = inputs.exeName;
    const char* patchFile = inputs.patchFilePath;
    std::string text;
    for (const JobCheck& check : checks) {
        const KnownSection* section = knownSection(sections, check.data.section);
        if (!section || check.messages.empty() ||
            identifyWith(*section, target).kind != SectionIdentity::Kind::unpatchedTarget) {
            continue;
        }
        text = formatText(msg::kClosestJobStops, exe, patchFile, check.data.section.c_str(),
                          check.messages.front().c_str());
        break;
    }
    if (text.empty()) {
        const Nearness nearest = closestState(sections, target);
        text = !nearest.section ? formatText(msg::kNothingClose, exe, patchFile)
                                : formatText(nearest.mainPatch ? msg::kClosestCopy : msg::kClosest,
                                             exe, patchFile, nearest.section->name.c_str(),
                                             nearest.matching, nearest.compared);
    }
    return text + " " + formatText(msg::kOtherBuild, identifyCommand(inputs).c_str());
}

// The target of `files` held against every section of its patch file, with the edits moved by
// its custom offsets file: a copy that a job made, else a section whose job would succeed, else
// the closest section.
std::string explanationText(const std::vector<JobCheck>& checks, const PatchJobInputs& inputs,
                            JobFiles& files, FrontEnd form, bool& patchedBefore) {
    const std::vector<KnownSection> sections = readKnownSections(files);
    const TargetFile& target = files.target();
    const char* exe = inputs.exeName;
    const std::string copies = copiesOf(sections, target);
    if (!copies.empty()) {
        patchedBefore = true;
        return form == FrontEnd::commandLine
                   ? formatText(msg::kPatchedBeforeCommandLine, exe, copies.c_str())
                   : formatText(msg::kPatchedBefore, exe, copies.c_str(), exe);
    }
    for (const JobCheck& check : checks) {
        if (check.outcome == JobCheck::Outcome::matches) {
            return howToChoose(check.data.section, exe, form);
        }
    }
    return closestSection(checks, sections, target, inputs);
}

// `known`, when given, is detectEdition's of these files already. A file that cannot be opened
// or read gives Kind::readError alone: the explanation stands only if every read succeeded.
FollowUp explanationOf(const PatchJobInputs& inputs, JobFiles& files, FrontEnd form,
                       const EditionDetection* known = nullptr) {
    EditionDetection detected;
    if (!known) detected = detectEdition(inputs, files);
    const EditionDetection& detection = known ? *known : detected;
    FollowUp followUp;
    followUp.kind = FollowUp::Kind::explanation;
    std::optional<JobOutcome> failure;
    if (detection.kind == EditionDetection::Kind::failed) {
        failure = detection.failure;
    } else {
        followUp.text =
            explanationText(detection.checks, inputs, files, form, followUp.patchedBefore);
        failure = files.readFailure();
    }
    if (failure) {
        followUp.kind = FollowUp::Kind::readError;
        followUp.text = fileFailureText(*failure, "\n");
        followUp.patchedBefore = false;
    }
    return followUp;
}

FollowUp refusalOf(const PatchJobInputs& inputs, FrontEnd form) {
    FollowUp followUp;
    // The page's files live in memory, which takes any file.
    if (form == FrontEnd::page) return followUp;
    // Any other reason (something holding the free name, say) is the job's messages' to tell.
    const int why = folderNewFileError(folderOf(inputs.exeName));
    if (why != EACCES && why != EPERM && why != EROFS) return followUp;
    const std::string folder = fullFolderOf(inputs.exeName);
    const bool dialog = form == FrontEnd::dialog;
    const char* program = dialog ? msg::kDialogName : msg::kCommandLineName;
    followUp.kind = FollowUp::Kind::folderRefuses;
    followUp.text =
        formatText(dialog || kWindows ? msg::kFolderRefusesWindows : msg::kFolderRefusesPosix,
                   folder.c_str(), program);
    return followUp;
}

// The copy that a failed job left, after whatever else follows.
void nameCopy(FollowUp& followUp, const PatchJobInputs& inputs, const JobOutcome& outcome,
              FrontEnd form) {
    if (!outcome.copyLeft || form == FrontEnd::page) return;
    if (followUp.kind == FollowUp::Kind::nothing) {
        followUp.kind = FollowUp::Kind::copyLeft;
    } else {
        followUp.text += form == FrontEnd::commandLine ? "\n" : "\n\n";
    }
    followUp.text += formatText(msg::kUnchangedCopy, outcome.newFile.c_str(), inputs.exeName);
}

// Memory that runs out while a follow-up is made leaves nothing to add.
template <typename Make>
FollowUp whileMemoryLastsFor(Make&& make) {
    FollowUp followUp;
    whileMemoryLasts(
        [&] {
            followUp = make();
            return true;
        },
        [&] { followUp = FollowUp(); });
    return followUp;
}

}  // namespace

FollowUp explainMismatch(const PatchJobInputs& inputs, JobFiles& files, FrontEnd form,
                         const EditionDetection* detection) {
    return whileMemoryLastsFor([&] { return explanationOf(inputs, files, form, detection); });
}

FollowUp explainRefusal(const PatchJobInputs& inputs, FrontEnd form) {
    return whileMemoryLastsFor([&] { return refusalOf(inputs, form); });
}

FollowUp afterFailedJob(const PatchJobInputs& inputs, JobFiles& files, const JobOutcome& outcome,
                        FrontEnd form) {
    return whileMemoryLastsFor([&] {
        FollowUp followUp;
        if (outcome.step == JobOutcome::Step::mainPatch) {
            followUp = explanationOf(inputs, files, form);
        } else if (outcome.step == JobOutcome::Step::newFile &&
                   outcome.fault == JobOutcome::Fault::cannotOpen) {
            followUp = refusalOf(inputs, form);
        } else if (outcome.fault == JobOutcome::Fault::cannotOpen) {
            // The job said only that it did not find the file.
            followUp.kind = FollowUp::Kind::readError;
            followUp.text = fileFailureReason(outcome);
        }
        nameCopy(followUp, inputs, outcome, form);
        return followUp;
    });
}
