#include "job/follow_up/after_failure.h"

#include <cerrno>

#include "engine/out_of_memory.h"
#include "engine/report.h"
#include "files/file_open.h"
#include "files/path_parts.h"
#include "files/platform.h"
#include "job/edition.h"
#include "job/follow_up/failure_messages.h"
#include "job/follow_up/target_explanation.h"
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

// Lines in the front end's form: one per line on the command line, paragraphs in a box.
std::string joinedLines(const std::vector<std::string>& lines, FrontEnd form) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += form == FrontEnd::commandLine ? "\n" : "\n\n";
        text += line;
    }
    return text;
}

std::string describeCopy(const TargetExplanation::Copy& copy) {
    const EditSetting& setting = copy.setting;
    const char* section = copy.section.c_str();
    if (!setting.known()) return formatText(msg::kCopyUnknownSetting, section);
    const char* resolution = resolutionName(setting.resolution);
    return setting.slowWorldMap
               ? formatText(msg::kCopySlowed, section, resolution, setting.worldMapValue)
               : formatText(msg::kCopyNotSlowed, section, resolution);
}

std::string describeCopies(const std::vector<TargetExplanation::Copy>& copies) {
    std::string text;
    for (const TargetExplanation::Copy& copy : copies) {
        if (!text.empty()) text += translated(msg::kCopySeparator);
        text += describeCopy(copy);
    }
    return text;
}

std::string howToChoose(const TargetExplanation& found, const char* exe, FrontEnd form) {
    const char* section = found.section.c_str();
    const bool custom = isCustomVersion(found.version);
    if (form == FrontEnd::commandLine) {
        const std::string value =
            custom ? shellWord(found.section) : editionShortName(found.version);
        return custom ? formatText(msg::kOtherSectionCommandLine, exe, section, value.c_str())
                      : formatText(msg::kOtherEditionCommandLine, exe, section, value.c_str());
    }
    if (custom) return formatText(msg::kOtherSection, exe, section, section);
    const char* button = editionButtonLabel(found.version);
    return formatText(msg::kOtherEdition, exe, button, button);
}

std::string closestSection(const TargetExplanation::Closest& closest,
                           const PatchJobInputs& inputs) {
    const char* exe = inputs.exeName;
    const char* patchFile = inputs.patchFilePath;
    const char* section = closest.section.c_str();
    std::string text;
    if (closest.section.empty()) {
        text = formatText(msg::kNothingClose, exe, patchFile);
    } else if (!closest.jobStops.empty()) {
        text = formatText(msg::kClosestJobStops, exe, patchFile, section, closest.jobStops.c_str());
    } else {
        text = formatText(closest.copy ? msg::kClosestCopy : msg::kClosest, exe, patchFile, section,
                          closest.matching, closest.compared);
    }
    return text + " " + formatText(msg::kOtherBuild, identifyCommand(inputs).c_str());
}

FollowUp explanationOf(const PatchJobInputs& inputs, JobFiles& files, FrontEnd form,
                       const EditionDetection* detection = nullptr) {
    FollowUp followUp;
    const TargetExplanation found = explainTarget(inputs, files, detection);
    const char* exe = inputs.exeName;
    switch (found.kind) {
        case TargetExplanation::Kind::none:
            return followUp;
        case TargetExplanation::Kind::readError:
            followUp.kind = FollowUp::Kind::readError;
            followUp.text = joinedLines(fileFailureLines(found.readError), form);
            return followUp;
        case TargetExplanation::Kind::patchedBefore: {
            const std::string copies = describeCopies(found.copies);
            followUp.text = form == FrontEnd::commandLine
                                ? formatText(msg::kPatchedBeforeCommandLine, exe, copies.c_str())
                                : formatText(msg::kPatchedBefore, exe, copies.c_str(), exe);
            followUp.patchedBefore = true;
            break;
        }
        case TargetExplanation::Kind::otherSection:
            followUp.text = howToChoose(found, exe, form);
            break;
        case TargetExplanation::Kind::noSection:
            followUp.text = closestSection(found.closest, inputs);
            break;
    }
    followUp.kind = FollowUp::Kind::explanation;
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
            // Memory ran out for the explanation: nothing more is said.
            if (followUp.kind == FollowUp::Kind::nothing) return followUp;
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
