/*
 * Turns the job's files that do not exist into advice for the command line. The target, patch file
 * and offsets file are tested in that order. Each missing one adds a line with its name and
 * folder, and its option joins a list that one closing line offers as alternatives.
 */
#include "cli/missing_file_hints.h"

#include "cli/cli_messages.h"
#include "engine/report.h"
#include "files/path_parts.h"

namespace {

// Refers to a path held by CliOptions, so a row must not outlive the options.
struct JobFile {
    const std::string& path;
    const char* option;
    bool notThere;
};

bool notThere(const TextStream& file) {
    return !file.isOpen() && file.readStatus().notThere();
}

// "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<const char*>& options) {
    if (options.size() < 2) return options.empty() ? std::string() : options.front();
    std::string others = options.front();
    // Stops before the last option, which the translated text joins on. With all three missing,
    // `others` becomes "--exe, --patch-file" and --offsets is passed separately.
    for (std::size_t i = 1; i + 1 < options.size(); ++i)
        others += std::string(", ") + options[i];
    return formatText(cliMsg::kLastOption, others.c_str(), options.back());
}

}  // namespace

std::vector<std::string> missingFileHints(const CliOptions& options, JobFiles& files) {
    const TargetFile& target = files.target();
    const JobFile jobFiles[] = {
        {options.exeName, "--exe", !target.readable() && target.status().notThere()},
        {options.patchFile, "--patch-file", notThere(files.patchFile())},
        {options.offsetsFile, "--offsets", notThere(files.offsetsFile())}};
    std::vector<std::string> hints;
    std::vector<const char*> missing;
    for (const JobFile& file : jobFiles) {
        // A file that exists but cannot be opened is already reported with the system's
        // reason; advice on where to look would be wrong.
        if (!file.notThere) continue;
        hints.push_back(formatText(cliMsg::kLookedFor, fileNameOf(file.path).c_str(),
                                   fullFolderOf(file.path).c_str()));
        missing.push_back(file.option);
    }
    if (missing.empty()) return hints;
    hints.push_back(formatText(missing.size() == 1 ? cliMsg::kPointToFile : cliMsg::kPointToFiles,
                               alternatives(missing).c_str()));
    return hints;
}
