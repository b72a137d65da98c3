#include "cli/run_cli.h"

#include <cstring>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "cli/cli_options.h"
#include "cli/console.h"
#include "cli/maintainer_commands.h"
#include "cli/missing_file_hints.h"
#include "cli/terminal_stream.h"
#include "engine/messages.h"
#include "engine/new_exe_name.h"
#include "engine/out_of_memory.h"
#include "engine/report.h"
#include "files/file_open.h"
#include "files/path_parts.h"
#include "job/follow_up/after_failure.h"
#include "job/follow_up/failure_messages.h"
#include "job/job_files.h"
#include "job/patch_job.h"
#include "job/target/changed_bytes.h"
#include "job/target/detection.h"
#include "job/target/job_check.h"
#include "lang/language_choice.h"
#include "lang/translation.h"

namespace {

PatchJobInputs jobInputs(const CliOptions& options, Console& console) {
    PatchJobInputs inputs;
    inputs.selections = Selections{options.resolution, options.edition.version,
                                   options.slowWorldMap, options.worldMapValue};
    inputs.customSection = options.edition.customSection;
    inputs.exeName = options.exeName.c_str();
    inputs.patchFilePath = options.patchFile.c_str();
    inputs.offsetsPath = options.offsetsFile.c_str();
    inputs.report = &console;
    return inputs;
}

// The check's outcome in a few words, for listings: "matches", "patch 2 of the main patch does
// not match", or the job's first message.
std::string describeOutcome(const JobCheck& check) {
    switch (check.outcome) {
        case JobCheck::Outcome::matches:
            return translated(cliMsg::kStatusMatches);
        case JobCheck::Outcome::alreadyPatched:
            return translated(cliMsg::kStatusAlreadyPatched);
        case JobCheck::Outcome::mainMismatch:
            return formatText(cliMsg::kStatusMainMismatch, check.failingPatch + 1);
        case JobCheck::Outcome::editMismatch:
            return formatText(cliMsg::kStatusEditMismatch, check.failingPatch + 1);
        case JobCheck::Outcome::fails:
            break;
    }
    return check.messages.empty() ? std::string() : check.messages.front();
}

std::string sectionLine(const JobCheck& check) {
    return formatText(cliMsg::kSectionLine, check.data.section.c_str(),
                      describeOutcome(check).c_str());
}

void sayFileFailure(const JobOutcome& failure, Console& console) {
    for (const std::string& line : fileFailureLines(failure))
        console.failure(line);
}

// The checks of every section, or why there are none. False after telling why.
bool checkSections(const PatchJobInputs& inputs, JobFiles& files, Console& console,
                   EditionDetection& detection) {
    detection = detectEdition(inputs, files);
    switch (detection.kind) {
        case EditionDetection::Kind::failed:
            sayFileFailure(detection.failure, console);
            return false;
        case EditionDetection::Kind::noSections:
            console.failure(formatText(cliMsg::kNoSections, inputs.patchFilePath));
            return false;
        default:
            return true;
    }
}

int listEditions(const PatchJobInputs& inputs, JobFiles& files, Console& console,
                 std::ostream& out) {
    EditionDetection detection;
    if (!checkSections(inputs, files, console, detection)) return kExitJobFailed;
    // The listing is what was asked for, so --quiet does not hold it back.
    for (const JobCheck& check : detection.checks)
        out << sectionLine(check) << std::endl;
    return kExitSuccess;
}

// Says what follows a failure, if anything. Returns the exit status.
int sayFollowUp(const FollowUp& followUp, Console& console) {
    if (!followUp.text.empty()) console.failure(followUp.text);
    return followUp.patchedBefore ? kExitAlreadyPatched : kExitJobFailed;
}

// The target holds the main patch of `sections` already: said with the settings of each copy,
// as the explanation finds them (from `detection`, when made already).
int sayPatchedBefore(const PatchJobInputs& inputs, JobFiles& files, Console& console,
                     const std::string& sections, const EditionDetection* detection = nullptr) {
    const FollowUp followUp = explainMismatch(inputs, files, FrontEnd::commandLine, detection);
    if (followUp.kind != FollowUp::Kind::nothing) return sayFollowUp(followUp, console);
    // Memory ran out for the explanation: the sections alone.
    console.failure(formatText(msg::kPatchedBeforeCommandLine, inputs.exeName, sections.c_str()));
    return kExitAlreadyPatched;
}

// Finds the one section whose job would succeed and points `inputs` at it. Otherwise tells
// why and returns the exit status.
int chooseDetectedEdition(PatchJobInputs& inputs, JobFiles& files, Console& console,
                          JobCheck& chosen) {
    EditionDetection detection;
    if (!checkSections(inputs, files, console, detection)) return kExitJobFailed;
    switch (detection.kind) {
        case EditionDetection::Kind::found: {
            chosen = std::move(detection.checks[detection.sections.front()]);
            const EditionChoice edition = editionOfSection(chosen.data.section);
            inputs.selections.version = edition.version;
            inputs.customSection = edition.customSection;
            console.note(formatText(cliMsg::kDetected, chosen.data.section.c_str()));
            return kExitSuccess;
        }
        case EditionDetection::Kind::severalMatch:
            console.failure(formatText(cliMsg::kSeveralMatch, inputs.patchFilePath, inputs.exeName,
                                       sectionList(detection).c_str()));
            return kExitJobFailed;
        case EditionDetection::Kind::alreadyPatched:
            return sayPatchedBefore(inputs, files, console, sectionList(detection), &detection);
        default:
            break;
    }
    console.failure(formatText(cliMsg::kNoneMatches, inputs.patchFilePath, inputs.exeName));
    for (const JobCheck& check : detection.checks)
        console.failure("  " + sectionLine(check));
    return kExitJobFailed;
}

// Checks the job of the edition given. Tells why and returns the exit status when it would
// not succeed; after a main patch that does not match, also what the target is.
int checkGivenEdition(const PatchJobInputs& inputs, JobFiles& files, Console& console,
                      JobCheck& chosen) {
    chosen = checkJob(inputs, files);
    if (chosen.outcome == JobCheck::Outcome::matches) return kExitSuccess;
    if (chosen.outcome == JobCheck::Outcome::alreadyPatched)
        return sayPatchedBefore(inputs, files, console, "[" + chosen.data.section + "]");
    for (const std::string& message : chosen.messages)
        console.failure(message);
    if (chosen.outcome != JobCheck::Outcome::mainMismatch) return kExitJobFailed;
    return sayFollowUp(explainMismatch(inputs, files, FrontEnd::commandLine), console);
}

// Once the check found nothing wrong: the dry run's promise, or the job itself.
int afterCheck(const CliOptions& options, PatchJobInputs& inputs, JobFiles& files, Console& console,
               JobCheck& chosen) {
    const NewExeSlot slot = findNewExeSlot(inputs.exeName);
    const std::string& newExeName = slot.name;
    if (newExeName.empty()) {
        console.failure(msg::kNoFreeName);
        return kExitJobFailed;
    }
    // Checked before a dry run's promise and before a run, which would otherwise only find out
    // halfway, with a message that cannot say what is wrong.
    const int why = slot.nameError ? slot.nameError : folderNewFileError(folderOf(newExeName));
    if (why) {
        console.failure(formatText(cliMsg::kCannotCreate, newExeName.c_str(), std::strerror(why)));
        sayFollowUp(explainRefusal(inputs, FrontEnd::commandLine), console);
        return kExitJobFailed;
    }
    if (options.dryRun) {
        const ChangedBytes changed =
            countChangedBytes(files, *chosen.data.mainPatch.list, chosen.data.edits);
        if (changed.failure) {
            sayFileFailure(*changed.failure, console);
            return kExitJobFailed;
        }
        console.note(formatText(cliMsg::kDryRun, chosen.data.section.c_str(), inputs.patchFilePath,
                                newExeName.c_str(), inputs.exeName,
                                static_cast<unsigned long long>(changed.count)));
        return kExitSuccess;
    }
    // The job goes on with what the check read and found: the data files are read once, and
    // the target is copied through the check's own opening of it.
    chosen.data.newExe = slot;
    JobRead read;
    read.data = std::move(chosen.data);
    const JobOutcome outcome = runJob(inputs, files, std::move(read));
    if (!outcome.succeeded()) {
        // The check found nothing wrong, but something may have changed since.
        return sayFollowUp(afterFailedJob(inputs, files, outcome, FrontEnd::commandLine), console);
    }
    console.note(outcome.newFile);
    return kExitSuccess;
}

int patch(const CliOptions& options, std::ostream& out, std::ostream& err) {
    Console console(out, err, options.quiet);
    PatchJobInputs inputs = jobInputs(options, console);
    JobFiles files = jobFilesFor(inputs);
    int status;
    JobCheck chosen;
    if (options.listEditions) {
        status = listEditions(inputs, files, console, out);
    } else {
        status = options.edition.automatic ? chooseDetectedEdition(inputs, files, console, chosen)
                                           : checkGivenEdition(inputs, files, console, chosen);
        if (status == kExitSuccess) status = afterCheck(options, inputs, files, console, chosen);
    }
    // After the job's own messages: where a file that is not there was looked for.
    if (status == kExitJobFailed) {
        for (const std::string& hint : missingFileHints(options, files))
            console.failure(hint);
    }
    return status;
}

// The help, with the languages built in.
std::string usage() {
    std::string languages;
    for (const std::string& language : builtInLanguages())
        languages += (languages.empty() ? "" : ", ") + language;
    return formatText(cliMsg::kUsage, languages.c_str());
}

int runCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CliOptions options;
    std::string usageError;
    const bool parsed = parseCliOptions(argc, argv, options, usageError);
    const MaintainerCommand* maintainer = maintainerCommand(options.command);
    if (!parsed) {
        err << formatText(cliMsg::kUsageError, usageError.c_str()) << '\n'
            << (maintainer ? formatText(cliMsg::kCommandUsageHint, maintainer->name)
                           : translated(cliMsg::kUsageHint))
            << std::endl;
        return kExitUsage;
    }
    if (options.help) {
        out << (maintainer ? maintainer->usage : usage()) << std::flush;
        return kExitSuccess;
    }
    if (maintainer) {
        // The maintainers' commands speak English, the job's readers' messages among theirs.
        useLanguage("");
        return maintainer->run(options, out, err) ? kExitSuccess : kExitJobFailed;
    }
    if (options.version) {
        out << formatText(cliMsg::kVersion, KESMORA_VERSION) << std::endl;
        return kExitSuccess;
    }
    return patch(options, out, err);
}

// Speaks the language that --language asks for, else the system's first that has a catalogue,
// else English.
void useChosenLanguage(int argc, const char* const* argv) {
    const std::optional<std::string> asked = languageOption(argc, argv);
    const std::vector<std::string> preferred =
        asked ? std::vector<std::string>{*asked} : systemPreferredLanguages();
    useLanguage(chooseLanguage(preferred, builtInLanguages()));
}

}  // namespace

int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    int status = kExitJobFailed;
    // Everything printed passes through these, whatever names it carries.
    TerminalStream shownOut(out);
    TerminalStream shownErr(err);
    whileMemoryLasts(
        [&] {
            useChosenLanguage(argc, argv);
            status = runCommand(argc, argv, shownOut, shownErr);
            return true;
        },
        [&] {
            status = kExitJobFailed;
            shownErr << translated(msg::kNoMemory) << std::endl;
        });
    return status;
}
