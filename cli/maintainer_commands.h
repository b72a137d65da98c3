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
    // Returns true if lint's files pass, diff succeeds or identify tells the file.
    bool (*run)(const CliOptions& options, std::ostream& out, std::ostream& err);
};

// The subcommands, in --help's order.
const std::vector<MaintainerCommand>& maintainerCommands();

// The row of `command`, or null for the patch job.
const MaintainerCommand* maintainerCommand(CliCommand command);
