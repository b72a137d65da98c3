/*
 * Turns a failed job's result into the words that follow the job's own messages. afterFailedJob
 * picks an explainer by the kind of failure: explainMismatch has the target examined again and
 * words what was found, while explainRefusal tests the target's folder. Both start from an empty
 * FollowUp and return it as it is when they have nothing to add. The front end's form changes the
 * wording and the line spacing, and keeps the page away from the folder test.
 */
#include "job/after_failure.h"

#include <cerrno>

#include "engine/out_of_memory.h"
#include "engine/report.h"
#include "files/file_open.h"
#include "files/path_parts.h"
#include "files/platform.h"
#include "job/edition.h"
#include "job/failure_messages.h"
#include "job/target_explanation.h"
#include "text/shell_word.h"

namespace {

// The command that tells a maintainer more about the target, for these files.
std::string identifyCommand(const PatchJobInputs& inputs) {
    std::string command = "kesmora-patch identify " + shellWord(inputs.exeName, WordKind::path);
    // The std::string makes this compare characters; two plain pointers would compare addresses.
    // With both files at their defaults the command ends after the exe, and another offsets file
    // alone adds just -c and its path.
    if (std::string(inputs.patchFilePath) != kDefaultPatchFile) {
        command += " -p " + shellWord(inputs.patchFilePath, WordKind::path);
    }
    if (std::string(inputs.offsetsPath) != kDefaultOffsetsFile) {
        command += " -c " + shellWord(inputs.offsetsPath, WordKind::path);
    }
    return command;
}

std::string describeCopy(const TargetExplanation::Copy& copy) {
    const EditSetting& setting = copy.setting;
    const char* section = copy.section.c_str();
    // A setting that is not known gets words with the section alone, before its resolution is
    // looked up.
    if (!setting.known()) return formatText(msg::kCopyUnknownSetting, section);
    const char* resolution = resolutionName(setting.resolution);
    // The delay is given for a slowed map alone: without slowing, applySelections ignores the
    // chosen value.
    return setting.slowWorldMap
               ? formatText(msg::kCopySlowed, section, resolution, setting.worldMapValue)
               : formatText(msg::kCopyNotSlowed, section, resolution);
}

std::string describeCopies(const std::vector<TargetExplanation::Copy>& copies) {
    std::string text;
    for (const TargetExplanation::Copy& copy : copies) {
        if (!text.empty()) text += msg::kCopySeparator;
        text += describeCopy(copy);
    }
    return text;
}

// A custom section is chosen by its own name, an edition by its short name on the command line or
// by its button elsewhere. The page shares the dialog's words.
std::string howToChoose(const TargetExplanation& found, const char* exe, FrontEnd form) {
    const char* section = found.section.c_str();
    const bool custom = isCustomVersion(found.version);
    if (form == FrontEnd::commandLine) {
        // Section names can hold spaces, as "US 1.02D" does, so a custom one goes through
        // shellWord. The string is a named local because its c_str() is used below.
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
    // The empty name is ruled out first, since the other two messages name the section. A reason
    // in jobStops then takes the place of the byte counts.
    if (closest.section.empty()) {
        text = formatText(msg::kNothingClose, exe, patchFile);
    } else if (!closest.jobStops.empty()) {
        text = formatText(msg::kClosestJobStops, exe, patchFile, section, closest.jobStops.c_str());
    } else {
        // Both formats get this one argument list, so they must take the same arguments in the
        // same order.
        text = formatText(closest.copy ? msg::kClosestCopy : msg::kClosest, exe, patchFile, section,
                          closest.matching, closest.compared);
    }
    return text + " " + formatText(msg::kOtherBuild, identifyCommand(inputs).c_str());
}

FollowUp explainMismatch(const PatchJobInputs& inputs, const PatchJobResult& result,
                         FrontEnd form) {
    FollowUp followUp;
    const TargetExplanation found = explainTarget(inputs);
    const char* exe = inputs.exeName;
    switch (found.kind) {
        case TargetExplanation::Kind::none:
            // Even the unchanged copy goes unmentioned here, because the text must stay empty with
            // Kind::nothing.
            return followUp;
        case TargetExplanation::Kind::readError:
            followUp.text = found.readError;
            break;
        case TargetExplanation::Kind::patchedBefore: {
            const std::string copies = describeCopies(found.copies);
            // The argument lists differ: the second format gets the exe once more. A change to
            // either message must keep its own list in step.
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
    // Set once for every case that breaks out of the switch, so each of those must have filled in
    // the text.
    followUp.kind = found.kind == TargetExplanation::Kind::readError ? FollowUp::Kind::readError
                                                                     : FollowUp::Kind::explanation;
    // Added after a read error too, since the copy exists whatever the explanation found. The
    // command line puts it on the next line, the others after a blank line.
    if (!result.unchangedCopy.empty()) {
        followUp.text += form == FrontEnd::commandLine ? "\n" : "\n\n";
        followUp.text += formatText(msg::kUnchangedCopy, result.unchangedCopy.c_str(), exe);
    }
    return followUp;
}

FollowUp explainRefusal(const PatchJobInputs& inputs, FrontEnd form) {
    FollowUp followUp;
    // Something else holds the free name, or the file failed for a reason of its own: the
    // job's messages say what there is to say.
    const int why = folderNewFileError(folderOf(inputs.exeName));
    // These three codes mean that permissions or a read-only file system stop new files. Any other
    // value, such as ENOSPC for a full disk, gives no follow-up.
    if (why != EACCES && why != EPERM && why != EROFS) return followUp;
    // The exe name may be relative, as the default one is, so the message gives the full folder.
    const std::string folder = fullFolderOf(inputs.exeName);
    const bool dialog = form == FrontEnd::dialog;
    const char* program = dialog ? msg::kDialogName : msg::kCommandLineName;
    followUp.kind = FollowUp::Kind::folderRefuses;
    // The dialog gets the Windows words whatever kWindows says; the command line goes by kWindows.
    followUp.text =
        formatText(dialog || kWindows ? msg::kFolderRefusesWindows : msg::kFolderRefusesPosix,
                   folder.c_str(), program);
    return followUp;
}

}  // namespace

// The explainers build strings and so can run out of memory. The second function then puts back an
// empty FollowUp, so that no half-built one reaches the front end. Having nothing to add is no
// failure, so the first function returns true on every path.
FollowUp afterFailedJob(const PatchJobInputs& inputs, const PatchJobResult& result, FrontEnd form) {
    FollowUp followUp;
    whileMemoryLasts(
        [&] {
            switch (result.failure) {
                case JobFailure::mainMismatch:
                    followUp = explainMismatch(inputs, result, form);
                    return true;
                case JobFailure::newExeNotMade:
                    // The page's files live in memory, which takes any file.
                    if (form != FrontEnd::page) followUp = explainRefusal(inputs, form);
                    return true;
                // Listed by name instead of under a default label, so a compiler can warn when
                // JobFailure gains a value.
                case JobFailure::none:
                case JobFailure::other:
                    break;
            }
            return true;
        },
        [&] { followUp = FollowUp(); });
    return followUp;
}
