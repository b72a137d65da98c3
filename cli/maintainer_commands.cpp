/*
 * Ties each maintainers' subcommand to its option setup, optional check and runner through one
 * table of function pointers. The add functions bind parser options to fields of the caller's
 * CliOptions, so parsing fills them in place. A row's run function then hands its own part of
 * those options to the lint, diff or identify code. Lookup by command walks the same table, so it
 * cannot disagree with the listing.
 */
#include "cli/maintainer_commands.h"

#include <CLI/CLI.hpp>

#include "maintainer/diff.h"
#include "maintainer/identify.h"
#include "maintainer/lint.h"
#include "maintainer/maintainer_messages.h"

namespace {

// CLI11 keeps references to these fields and writes them during the parse, so `options` must
// outlive it. FILE is not marked required, so the parser accepts lint without one.
void addLintOptions(CLI::App& lint, CliOptions& options) {
    lint.add_option("-e,--exe", options.lint.exeName);
    lint.add_flag("--strict", options.lint.strict);
    lint.add_option("FILE", options.lint.files);
}

// Positionals are filled in the order they are added, so the first two lines must keep their
// order.
void addDiffOptions(CLI::App& diff, CliOptions& options) {
    diff.add_option("ORIGINAL", options.diff.original)->required();
    diff.add_option("PATCHED", options.diff.patched)->required();
    diff.add_option("-o,--output", options.diff.outputFile);
    diff.add_option("-s,--section", options.diff.section);
    diff.add_flag("--without-edits", options.diff.withoutEdits);
    diff.add_option("-c,--offsets", options.diff.offsetsFile);
    diff.add_option("-m,--max-bytes", options.diff.maxBytes);
}

void addIdentifyOptions(CLI::App& identify, CliOptions& options) {
    identify.add_option("FILE", options.identify.file)->required();
    identify.add_option("-p,--patch-file", options.identify.patchFile);
    identify.add_option("-c,--offsets", options.identify.offsetsFile);
}

}  // namespace

// Built on the first call and kept until the program ends, so pointers to its rows stay valid. The
// lambdas capture nothing, which lets them convert to plain function pointers.
const std::vector<MaintainerCommand>& maintainerCommands() {
    static const std::vector<MaintainerCommand> rows = {
        {CliCommand::lint, "lint", maintainerMsg::kLintUsage, addLintOptions, nullptr,
         [](const CliOptions& options, std::ostream& out, std::ostream&) {
             return runLint(options.lint, out);
         }},
        {CliCommand::diff, "diff", maintainerMsg::kDiffUsage, addDiffOptions,
         [](CliOptions& options) { return checkDiffOptions(options.diff); },
         [](const CliOptions& options, std::ostream& out, std::ostream& err) {
             return runDiff(options.diff, out, err);
         }},
        {CliCommand::identify, "identify", maintainerMsg::kIdentifyUsage, addIdentifyOptions,
         nullptr,
         [](const CliOptions& options, std::ostream& out, std::ostream& err) {
             return runIdentify(options.identify, out, err);
         }},
    };
    return rows;
}

const MaintainerCommand* maintainerCommand(CliCommand command) {
    for (const MaintainerCommand& row : maintainerCommands()) {
        if (row.command == command) return &row;
    }
    return nullptr;
}
