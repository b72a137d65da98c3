#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include "cli/cli_messages.h"
#include "cli/maintainer_commands.h"
#include "engine/report.h"
#include "job/job_messages.h"
#include "job/selections.h"
#include "text/text_encoding.h"

namespace {

// A subcommand's help needs none of its required arguments, so it ends the parse at once.
void addHelpFlag(CLI::App& command, bool& help) {
    command
        .add_flag_callback("-h,--help",
                           [&help] {
                               help = true;
                               throw CLI::Success();
                           })
        ->trigger_on_parse();
}

// A subcommand, which sets `options.command` as soon as its name is read, so that a usage error
// points at its help.
CLI::App* addCommand(CLI::App& app, const char* name, CliCommand command, CliOptions& options) {
    CLI::App* sub = app.add_subcommand(name);
    sub->preparse_callback([&options, command](std::size_t) { options.command = command; });
    addHelpFlag(*sub, options.help);
    return sub;
}

// The subcommands for patch data maintainers. Each has its own options only: the patch job's
// options before a subcommand's name are refused afterwards.
void addMaintainerCommands(CLI::App& app, CliOptions& options) {
    for (const MaintainerCommand& row : maintainerCommands())
        row.addOptions(*addCommand(app, row.name, row.command, options), options);
}

// "640x480" (or with a capital X) to 0, ... "1600x1200" to 4; -1 for anything else.
std::int32_t parseResolution(const std::string& text) {
    std::string lower = text;
    for (char& c : lower) {
        if (c == 'X') c = 'x';
    }
    for (std::int32_t i = 0; resolutionName(i); ++i) {
        if (lower == resolutionName(i)) return i;
    }
    return -1;
}

}  // namespace

bool parseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error) {
    CLI::App app("", "kesmora-patch");
    app.set_help_flag();  // the usage text is ours, printed by the caller
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    std::string resolution = resolutionName(kDefaultResolution);
    std::string edition = "auto";
    app.add_option("-e,--exe", options.exeName);
    app.add_option("-p,--patch-file", options.patchFile);
    app.add_option("-c,--offsets", options.offsetsFile);
    app.add_option("-r,--resolution", resolution);
    app.add_option("-E,--edition", edition);
    const CLI::Option* slowWorldMap = app.add_option("-w,--slow-world-map", options.worldMapValue)
                                          ->expected(0, 1)
                                          ->default_str(std::to_string(kDefaultWorldMapValue));
    app.add_flag("-n,--dry-run", options.dryRun);
    app.add_flag("--list-editions", options.listEditions);
    app.add_flag("-q,--quiet", options.quiet);
    app.add_flag("-h,--help", options.help);
    app.add_flag("-V,--version", options.version);
    addMaintainerCommands(app, options);
    app.require_subcommand(0, 1);

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success&) {
        return true;  // a subcommand's help
    } catch (const CLI::Error& e) {
        error = e.what();
        return false;
    }
    if (options.command != CliCommand::patch) {
        for (const CLI::Option* option : app.get_options()) {
            if (option->count() > 0) {
                error = formatText(cliMsg::kPatchOptionWithCommand, option->get_name().c_str(),
                                   app.get_subcommands().front()->get_name().c_str());
                return false;
            }
        }
        for (const MaintainerCommand& row : maintainerCommands()) {
            if (row.command == options.command && row.check) error = row.check(options);
        }
        return error.empty();
    }
    options.slowWorldMap = slowWorldMap->count() > 0;
    options.resolution = parseResolution(resolution);
    if (options.resolution < 0) {
        error = formatText(cliMsg::kBadResolution, resolution.c_str());
        return false;
    }
    // Data files name their sections in the code page's bytes, as the dialog's edit box gives
    // them, not in the arguments' UTF-8.
    std::string section;
    if (!toPlatformBytes(edition, section)) {
        error = formatText(msg::kNotInCodePage, "--edition", edition.c_str());
        return false;
    }
    edition = section;
    options.edition = parseEdition(edition);
    return true;
}
