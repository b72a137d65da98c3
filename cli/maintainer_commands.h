#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace CLI {
class App;
}

// One maintainers' subcommand. The option parser and runCli walk the same table.
struct MaintainerCommand {
    CliCommand command;
    const char* name;   // as typed after kesmora-patch
    const char* usage;  // what its --help prints
    // Adds its options and arguments to `subcommand`, parsed into `options`.
    void (*addOptions)(CLI::App& subcommand, CliOptions& options);
    // Returns a one-line usage error that the parser cannot see, or empty. May rewrite the
    // options into the form run takes. Null if there is nothing to check.
    std::string (*check)(CliOptions& options);
    // Returns true on success.
    bool (*run)(const CliOptions& options, std::ostream& out, std::ostream& err);
};

// The subcommands, in --help's order.
const std::vector<MaintainerCommand>& maintainerCommands();

// A subcommand's usage text; empty for the patch job.
const char* maintainerUsage(CliCommand command);
// The hint after a usage error: how to see a subcommand's options.
std::string maintainerUsageHint(CliCommand command);
// Runs the subcommand that `options` names. Returns kExitJobFailed if lint's files do not
// pass, diff fails or identify cannot tell the file, else kExitSuccess.
int runMaintainerCommand(const CliOptions& options, std::ostream& out, std::ostream& err);
