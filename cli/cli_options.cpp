#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include "cli/cli_messages.h"
#include "cli/text_format.h"

#if defined(_WIN32)
#include "engine/windows_text.h"
#endif

std::int32_t parseResolution(const std::string& text) {
    static const char* const kResolutions[] = {"640x480", "800x600", "1024x768", "1280x1024",
                                               "1600x1200"};
    std::string lower = text;
    for (char& c : lower) {
        if (c == 'X') c = 'x';
    }
    for (std::int32_t i = 0; i < 5; ++i) {
        if (lower == kResolutions[i]) return i;
    }
    return -1;
}

bool parseCliOptions(int argc, const char* const* argv, CliOptions& options, std::string& error) {
    CLI::App app("", "kesmora-patch");
    app.set_help_flag();  // the usage text is ours, printed by the caller
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);

    std::string resolution = "1024x768";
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

    try {
        app.parse(argc, argv);
    } catch (const CLI::Error& e) {
        error = e.what();
        return false;
    }
    options.slowWorldMap = slowWorldMap->count() > 0;
    options.resolution = parseResolution(resolution);
    if (options.resolution < 0) {
        error = formatText(cliMsg::kBadResolution, resolution.c_str());
        return false;
    }
#if defined(_WIN32)
    // Arguments arrive as UTF-8, but data files name their sections in the player's code page,
    // as the dialog's edit box gives them: a section is looked for in those bytes.
    std::string section;
    if (!toAnsiCodePage(edition, section)) {
        error = formatText(cliMsg::kEditionNotInCodePage, edition.c_str());
        return false;
    }
    edition = section;
#endif
    options.edition = parseEdition(edition);
    return true;
}
