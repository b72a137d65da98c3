#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace CLI {
class App;
}

// One of the maintainers' subcommands as the command line offers it. The option parser and
// runCli walk the same rows.
struct MaintainerCommand {
    CliCommand command;
    const char* name;   // as typed after kesmora-patch
    const char* usage;  // what its --help prints
    // Adds its options and arguments to `subcommand`, to be read into `options`.
    void (*addOptions)(CLI::App& subcommand, CliOptions& options);
    // Returns a usage error that the parser cannot see, in one line, or empty; may put the
    // options into the form that run takes. Null when there is nothing to check.
    std::string (*check)(CliOptions& options);
    // Runs it; true when it succeeded.
    bool (*run)(const CliOptions& options, std::ostream& out, std::ostream& err);
};

// The subcommands, in the order in which --help lists them.
const std::vector<MaintainerCommand>& maintainerCommands();

// The usage text of a subcommand; empty for the patch job.
const char* maintainerUsage(CliCommand command);
// After a usage error: how to see a subcommand's options.
std::string maintainerUsageHint(CliCommand command);
// Runs the subcommand that `options` asks for. Returns the exit status: kExitJobFailed when
// lint's files do not pass, diff fails or identify cannot tell the file, else kExitSuccess.
int runMaintainerCommand(const CliOptions& options, std::ostream& out, std::ostream& err);
