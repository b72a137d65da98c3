#pragma once

#include <ostream>
#include <string>

#include "cli/cli_options.h"

// The patch data maintainers' subcommands (maintainer/), for runCli: lint, diff and identify.
// The tools say whether they succeeded; what that means as an exit status is the command
// line's.

// The usage text of a subcommand.
const char* maintainerUsage(CliCommand command);
// After a usage error: how to see a subcommand's options.
std::string maintainerUsageHint(CliCommand command);
// Runs the subcommand that `options` asks for. Returns the exit status: kExitJobFailed when
// lint's files do not pass, diff fails or identify cannot tell the file, else kExitSuccess.
int runMaintainerCommand(const CliOptions& options, std::ostream& out, std::ostream& err);
