#include "cli/cli_options.h"

#include <CLI/CLI.hpp>
#include <string_view>
#include <vector>

#include "cli/cli_messages.h"
#include "cli/maintainer_commands.h"
#include "engine/report.h"
#include "files/path_parts.h"
#include "job/job_messages.h"
#include "job/selections.h"
#include "job/world_map_scale.h"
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

constexpr std::int32_t kLowestWorldMapValue = worldMapValueAt(kSliderMinimum);
constexpr std::int32_t kHighestWorldMapValue = worldMapValueAt(kSliderMaximum);

// A delay that the dialog's slider can give, or one between its steps: decimal digits alone,
// where a leading zero is only a zero.
bool parseWorldMapValue(const std::string& text, std::int32_t& value) {
    if (text.empty()) return false;
    std::int64_t number = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + (c - '0');
        if (number > kHighestWorldMapValue) return false;
    }
    if (number < kLowestWorldMapValue) return false;
    value = static_cast<std::int32_t>(number);
    return true;
}

// The parser reads "-w=N" as -w with the value "=N", and "--slow-world-map=" as the option
// without a value. Both are split here into the option and the value written after '='.
std::vector<const char*> withWorldMapValuesSplit(int argc, const char* const* argv) {
    std::vector<const char*> args(argv, argv + argc);
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--") break;
        if (arg.rfind("-w=", 0) == 0 || arg == "--slow-world-map=") {
            const std::size_t equals = arg.find('=');
            args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args[i] + equals + 1);
            args[i] = equals == 2 ? "-w" : "--slow-world-map";
            ++i;
        }
    }
    return args;
}

// A section as the tool's own messages show it, "[US 1.02D]", is the section inside.
std::string withoutBrackets(const std::string& section) {
    if (section.size() >= 2 && section.front() == '[' && section.back() == ']')
        return section.substr(1, section.size() - 2);
    return section;
}

}  // namespace

std::optional<std::string> languageOption(int argc, const char* const* argv) {
    static constexpr std::string_view kOption = "--language";
    std::optional<std::string> tag;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--") break;
        if (arg == kOption && i + 1 < argc) {
            tag = argv[++i];
        } else if (arg.rfind(kOption, 0) == 0 && arg.size() > kOption.size() &&
                   arg[kOption.size()] == '=') {
            tag = std::string(arg.substr(kOption.size() + 1));
        }
    }
    return tag;
}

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
    // Given without a value, the option reads the default's text.
    std::string worldMapValue;
    const CLI::Option* slowWorldMap = app.add_option("-w,--slow-world-map", worldMapValue)
                                          ->expected(0, 1)
                                          ->default_str(std::to_string(kDefaultWorldMapValue));
    // Chosen before the parse (languageOption), and a patch job's option like the others.
    std::string language;
    app.add_option("--language", language);
    app.add_flag("-n,--dry-run", options.dryRun);
    app.add_flag("--list-editions", options.listEditions);
    app.add_flag("-q,--quiet", options.quiet);
    app.add_flag("-h,--help", options.help);
    app.add_flag("-V,--version", options.version);
    // The maintainers' subcommands take their own options only: the patch job's options before
    // a subcommand's name are refused afterwards.
    for (const MaintainerCommand& row : maintainerCommands())
        row.addOptions(*addCommand(app, row.name, row.command, options), options);
    app.require_subcommand(0, 1);

    try {
        const std::vector<const char*> args = withWorldMapValuesSplit(argc, argv);
        app.parse(static_cast<int>(args.size()), args.data());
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
        const MaintainerCommand* row = maintainerCommand(options.command);
        if (row->check) error = row->check(options);
        return error.empty();
    }
    // The new file's name is made from the target's: from the name the system opens.
    options.exeName = nameAsOpened(options.exeName);
    options.slowWorldMap = slowWorldMap->count() > 0;
    if (options.slowWorldMap && !parseWorldMapValue(worldMapValue, options.worldMapValue)) {
        error = formatText(cliMsg::kBadWorldMapValue, kLowestWorldMapValue, kHighestWorldMapValue);
        return false;
    }
    options.resolution = parseResolution(resolution);
    if (options.resolution < 0) {
        error = formatText(cliMsg::kBadResolution, resolution.c_str());
        return false;
    }
    // Data files name their sections in the code page's bytes, as the dialog's edit box gives
    // them, not in the arguments' UTF-8.
    edition = withoutBrackets(edition);
    std::string section;
    if (!toPlatformBytes(edition, section)) {
        error = formatText(msg::kNotInCodePage, "--edition", edition.c_str());
        return false;
    }
    options.edition = parseEdition(section);
    return true;
}
