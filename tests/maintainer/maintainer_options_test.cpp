// The maintainers' subcommands on the command line: their options, usage errors and help.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/cli_messages.h"
#include "cli/cli_options.h"
#include "maintainer/maintainer_messages.h"
#include "support/cli_run.h"

namespace {

using Args = std::vector<std::string>;

// Checks how the command line of each maintainer subcommand is read: the values it stores, the
// errors it gives, and the help and hint it prints. The first tests call the parser directly, with
// fresh options for each case, and look at the parsed command and the error text. The last one
// runs the whole program, since help, output streams and exit status show only there. The tables
// pair arguments with expected results, so a new option or rule is covered by adding a row.
TEST(MaintainerOptionsTest, ReadsEachSubcommandsOptions) {
    struct Case {
        std::vector<std::string> args;
        CliCommand command;
        // Looks only at the fields that matter to its case. The command is compared in the loop
        // for all of them.
        std::function<void(const CliOptions&)> check;
    };
    // The rows without options pin the defaults, such as 16 for maxBytes and the two data file
    // names of identify. Others mix options with file names: in "a --without-edits b" the flag
    // takes no value, so b is still the second file.
    const Case cases[] = {
        {{"-q"}, CliCommand::patch, [](const CliOptions& o) { EXPECT_TRUE(o.quiet); }},
        {{"lint"},
         CliCommand::lint,
         [](const CliOptions& o) {
             EXPECT_TRUE(o.lint.files.empty());
             EXPECT_EQ(o.lint.exeName, "");
             EXPECT_FALSE(o.lint.strict || o.help);
         }},
        {{"lint", "--exe", "K.exe", "--strict", "a.ini", "b.ini"},
         CliCommand::lint,
         [](const CliOptions& o) {
             EXPECT_EQ(o.lint.files, (std::vector<std::string>{"a.ini", "b.ini"}));
             EXPECT_EQ(o.lint.exeName, "K.exe");
             EXPECT_TRUE(o.lint.strict);
         }},
        {{"lint", "-h"}, CliCommand::lint, [](const CliOptions& o) { EXPECT_TRUE(o.help); }},
        {{"diff", "a", "b"},
         CliCommand::diff,
         [](const CliOptions& o) {
             EXPECT_EQ(o.diff.original, "a");
             EXPECT_EQ(o.diff.patched, "b");
             EXPECT_EQ(o.diff.section, "");
             EXPECT_FALSE(o.diff.withoutEdits);
             EXPECT_EQ(o.diff.offsetsFile, "");
             EXPECT_EQ(o.diff.maxBytes, 16);
         }},
        {{"diff", "--section", "US 1.02D", "a", "--without-edits", "b", "-c", "o.ini", "-m", "1"},
         CliCommand::diff,
         [](const CliOptions& o) {
             EXPECT_EQ(o.diff.original, "a");
             EXPECT_EQ(o.diff.patched, "b");
             EXPECT_EQ(o.diff.section, "US 1.02D");
             EXPECT_TRUE(o.diff.withoutEdits);
             EXPECT_EQ(o.diff.offsetsFile, "o.ini");
             EXPECT_EQ(o.diff.maxBytes, 1);
         }},
        {{"diff", "--help"}, CliCommand::diff, [](const CliOptions& o) { EXPECT_TRUE(o.help); }},
        {{"identify", "K.exe"},
         CliCommand::identify,
         [](const CliOptions& o) {
             EXPECT_EQ(o.identify.file, "K.exe");
             EXPECT_EQ(o.identify.patchFile, "patchData.ini");
             EXPECT_EQ(o.identify.offsetsFile, "customOffsets.ini");
         }},
        {{"identify", "-p", "p.ini", "K.exe", "--offsets", "o.ini"},
         CliCommand::identify,
         [](const CliOptions& o) {
             EXPECT_EQ(o.identify.file, "K.exe");
             EXPECT_EQ(o.identify.patchFile, "p.ini");
             EXPECT_EQ(o.identify.offsetsFile, "o.ini");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // New for each case, so a default that is checked cannot be a value left by the case
        // before.
        CliOptions options;
        std::string error;
        // Stops at the first failure, as the checks below would read options that were not filled
        // in. The parser's error is printed with it.
        ASSERT_TRUE(testing_support::parseKesmoraPatchArgs(c.args, options, error)) << error;
        EXPECT_EQ(options.command, c.command);
        c.check(options);
    }
}

TEST(MaintainerOptionsTest, RejectsWhatASubcommandCannotTake) {
    // The command is expected even though parsing fails: the error must not lose which subcommand
    // was asked for.
    struct Case {
        std::vector<std::string> args;
        CliCommand command;
        std::string error;
    };
    // The limits are tried just outside: 0 where the least count is 1, and ABCDEFGHIJ with 10
    // characters where 9 are allowed. --offsets needs both --without-edits and --section, so each
    // is left out once. An option of the patch job in front of a subcommand is refused under its
    // long name, so -q is reported as --quiet.
    const Case cases[] = {
        {{"diff", "a"}, CliCommand::diff, "PATCHED is required"},
        {{"diff", "a", "b", "c"}, CliCommand::diff, "The following argument was not expected: c"},
        {{"identify"}, CliCommand::identify, "FILE is required"},
        {{"lint", "--dry-run"},
         CliCommand::lint,
         "The following argument was not expected: --dry-run"},
        {{"-q", "lint"}, CliCommand::lint, "--quiet is an option of the patch job, not of lint"},
        {{"--exe", "K.exe", "identify", "K.exe"},
         CliCommand::identify,
         "--exe is an option of the patch job, not of identify"},
        {{"diff", "a", "b", "-m", "0"},
         CliCommand::diff,
         "--max-bytes: 0 is not a count of 1 or more"},
        {{"diff", "a", "b", "-m", "x"}, CliCommand::diff, "Could not convert: --max-bytes = x"},
        {{"diff", "a", "b", "-s", "ABCDEFGHIJ"},
         CliCommand::diff,
         "--section: ABCDEFGHIJ is longer than 9 characters, so no job could choose it"},
        {{"diff", "a", "b", "-s", "A]B"},
         CliCommand::diff,
         "--section: a section name cannot hold '[', ']' or a line end"},
        {{"diff", "a", "b", "-s", "S", "-c", "o.ini"},
         CliCommand::diff,
         "--offsets: only with --without-edits and --section, which say where the edits go"},
        {{"diff", "a", "b", "--without-edits", "-c", "o.ini"},
         CliCommand::diff,
         "--offsets: only with --without-edits and --section, which say where the edits go"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CliOptions options;
        std::string error;
        // Nothing is checked in the options but the command, as a failed parse promises no other
        // value.
        EXPECT_FALSE(testing_support::parseKesmoraPatchArgs(c.args, options, error));
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(options.command, c.command);
    }
}

#if defined(_WIN32)
// Data files name their sections in the bytes of the system's code page: a section that it
// cannot write is refused, with the option that gave it, as --edition's is.
TEST(MaintainerOptionsTest, ASectionThatTheCodePageCannotWriteIsRefused) {
    // A with diaeresis and a Chinese character: neither Windows-1252 nor Big5 has both.
    const std::string unwritable = "\xC3\x84\xE9\x81\x8A";
    // The end that both messages share; only the option's name in front differs. The name is 5
    // bytes long, so the limit of 9 characters cannot be what refuses it.
    const std::string tail =
        " holds characters that the system's code page, in which data files name their sections, "
        "does not have";
    // -s and -E are typed in their short form, while the messages name --section and --edition.
    for (const auto& [args, error] :
         {std::make_pair(Args{"diff", "a", "b", "-s", unwritable},
                         "--section: " + unwritable + tail),
          std::make_pair(Args{"-E", unwritable}, "--edition: " + unwritable + tail)}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        CliOptions options;
        std::string given;
        EXPECT_FALSE(testing_support::parseKesmoraPatchArgs(args, options, given));
        EXPECT_EQ(given, error);
    }
}
#endif

TEST(MaintainerOptionsTest, EachSubcommandHasItsOwnHelpAndUsageHint) {
    struct Case {
        const char* command;
        const char* usage;
        // Given before the unknown option, so that a missing file name cannot be the error
        // reported instead.
        Args arguments;  // what it requires
    };
    const Case cases[] = {
        {"lint", maintainerMsg::kLintUsage, {}},
        {"diff", maintainerMsg::kDiffUsage, {"a", "b"}},
        {"identify", maintainerMsg::kIdentifyUsage, {"K.exe"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const testing_support::CliRun help =
            testing_support::runKesmoraPatch({c.command, "--help"});
        // The whole text, so nothing may be printed before or after it.
        EXPECT_EQ(help.out, c.usage);
        EXPECT_EQ(help.status, 0);
        // rfind from position 0 can match only at the very start, which makes it a test for a
        // prefix.
        EXPECT_EQ(help.out.rfind(std::string("Usage: kesmora-patch ") + c.command, 0), 0u);

        Args wrongArgs{c.command};
        wrongArgs.insert(wrongArgs.end(), c.arguments.begin(), c.arguments.end());
        wrongArgs.push_back("--no-such-option");
        const testing_support::CliRun wrong = testing_support::runKesmoraPatch(wrongArgs);
        // A usage error leaves standard output empty, so a caller that reads it never takes the
        // message for a result.
        EXPECT_EQ(wrong.out, "");
        // The hint names the subcommand, not just the program, and so leads to the help that lists
        // the right options.
        EXPECT_EQ(wrong.err,
                  "kesmora-patch: The following argument was not expected: "
                  "--no-such-option\nRun 'kesmora-patch " +
                      std::string(c.command) + " --help' to see the options.\n");
        // Not the 1 that lint returns for its errors: a script can tell a wrong command line from
        // bad data files.
        EXPECT_EQ(wrong.status, 2);
        // The main usage text lists each of them.
        EXPECT_NE(std::string(cliMsg::kUsage).find(std::string("\n  ") + c.command + " "),
                  std::string::npos);
    }
}

}  // namespace
