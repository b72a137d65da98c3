#include "cli/missing_file_hints.h"

#include <cstdio>

#include "cli/cli_messages.h"
#include "engine/report.h"
#include "files/file_open.h"
#include "files/path_parts.h"

namespace {

struct JobFile {
    const std::string& path;
    const char* option;
};

// Why the file cannot be opened; ok when it can.
IoStatus openStatus(const std::string& path) {
    IoStatus status;
    if (std::FILE* file = openForReading(path.c_str(), status)) std::fclose(file);
    return status;
}

// "a", "a or b", "a, b or c".
std::string alternatives(const std::vector<const char*>& options) {
    std::string text;
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (i > 0) text += i + 1 == options.size() ? " or " : ", ";
        text += options[i];
    }
    return text;
}

}  // namespace

std::vector<std::string> missingFileHints(const CliOptions& options) {
    const JobFile files[] = {{options.exeName, "--exe"},
                             {options.patchFile, "--patch-file"},
                             {options.offsetsFile, "--offsets"}};
    std::vector<std::string> hints;
    std::vector<const char*> missing;
    for (const JobFile& file : files) {
        // A file that is there but cannot be opened is named by the job's check, with the
        // system's reason; where to look for it would be the wrong advice.
        const IoStatus status = openStatus(file.path);
        if (status.ok() || !status.notThere()) continue;
        hints.push_back(formatText(cliMsg::kLookedFor, fileNameOf(file.path).c_str(),
                                   fullFolderOf(file.path).c_str()));
        missing.push_back(file.option);
    }
    if (missing.empty()) return hints;
    hints.push_back(formatText(missing.size() == 1 ? cliMsg::kPointToFile : cliMsg::kPointToFiles,
                               alternatives(missing).c_str()));
    return hints;
}
