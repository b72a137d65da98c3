#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "job/default_files.h"
#include "job/edition.h"
#include "job/selections.h"
#include "maintainer/maintainer_options.h"

// Without a subcommand the program patches; the others serve patch data maintainers.
enum class CliCommand { patch, lint, diff, identify };

// What the command line asks for.
struct CliOptions {
    CliCommand command = CliCommand::patch;
    std::string exeName = kDefaultExeName;
    std::string patchFile = kDefaultPatchFile;
    std::string offsetsFile = kDefaultOffsetsFile;
    std::int32_t resolution = kDefaultResolution;  // as Selections: 0 640x480 ... 4 1600x1200
    EditionChoice edition;
    bool slowWorldMap = false;
    std::int32_t worldMapValue = kDefaultWorldMapValue;
    bool dryRun = false;
    bool listEditions = false;
    bool quiet = false;
    bool help = false;  // of the command given
    bool version = false;
    LintOptions lint;
    DiffOptions diff;
    IdentifyOptions identify;
};

// Reads the arguments (argv[0] is the program) into `options`; an option given twice takes its
// last value. Returns false on a usage error, with `error` saying what is wrong in one line
// and `options.command` the command it was meant for.
bool parseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error);

// The tag of the last --language=TAG or --language TAG among the arguments before any "--",
// or nullopt. Read before the parse, so that its errors are in that language already.
std::optional<std::string> languageOption(int argc, const char* const* argv);
