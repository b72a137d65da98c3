#pragma once

#include <ostream>
#include <string>

#include "cli/cli_options.h"

// The patch data maintainers' subcommands, for runCli: lint, diff and identify.

// The usage text of a subcommand.
const char* maintainerUsage(CliCommand command);
// After a usage error: how to see a subcommand's options.
std::string maintainerUsageHint(CliCommand command);
// Runs the subcommand that `options` asks for. Returns the exit status.
int runMaintainerCommand(const CliOptions& options, std::ostream& out, std::ostream& err);
