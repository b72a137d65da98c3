/*
 * Maps each maintainer subcommand to its usage text, its name in the usage hint and the tool that
 * runs it. The tools return only a bool, which runMaintainerCommand turns into an exit status. The
 * patch command has no entry in these switches: it gets empty texts and runs nothing.
 */
#include "cli/maintainer_commands.h"

#include "cli/cli_messages.h"
#include "cli/run_cli.h"
#include "engine/report.h"
#include "maintainer/diff.h"
#include "maintainer/identify.h"
#include "maintainer/lint.h"
#include "maintainer/maintainer_messages.h"

namespace {

const char* commandName(CliCommand command) {
    // Without a default label, compilers can warn here when CliCommand gains a value.
    switch (command) {
        case CliCommand::lint:
            return "lint";
        case CliCommand::diff:
            return "diff";
        case CliCommand::identify:
            return "identify";
        case CliCommand::patch:
            break;
    }
    return "";
}

}  // namespace

const char* maintainerUsage(CliCommand command) {
    switch (command) {
        case CliCommand::lint:
            return maintainerMsg::kLintUsage;
        case CliCommand::diff:
            return maintainerMsg::kDiffUsage;
        case CliCommand::identify:
            return maintainerMsg::kIdentifyUsage;
        case CliCommand::patch:
            break;
    }
    return "";
}

std::string maintainerUsageHint(CliCommand command) {
    return formatText(cliMsg::kCommandUsageHint, commandName(command));
}

int runMaintainerCommand(const CliOptions& options, std::ostream& out, std::ostream& err) {
    // Stays true for the patch command, so that one would return kExitSuccess without running
    // anything.
    bool succeeded = true;
    switch (options.command) {
        case CliCommand::lint:
            succeeded = runLint(options.lint, out);
            break;
        case CliCommand::diff:
            succeeded = runDiff(options.diff, out, err);
            break;
        case CliCommand::identify:
            succeeded = runIdentify(options.identify, out, err);
            break;
        case CliCommand::patch:
            break;
    }
    return succeeded ? kExitSuccess : kExitJobFailed;
}
