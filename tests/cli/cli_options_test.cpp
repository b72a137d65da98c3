/*
 * Checks how the words of a command line become a CliOptions, or an error text when they are
 * refused. The tests are tables of argument lists, and each list goes through one helper that
 * builds an argv and calls parseCliOptions. Accepted lists are judged by the fields they fill,
 * refused ones by the exact message. Each row starts from a fresh CliOptions, so rows do not
 * depend on each other's order.
 */
#include "cli/cli_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/cli_messages.h"

namespace {

// Puts the program name in front, as main would receive it. The pointers refer to the strings in
// args, which outlive the call, and no null pointer closes the array, so its end is known from the
// count alone.
bool parse(const std::vector<std::string>& args, CliOptions& options, std::string& error) {
    std::vector<const char*> argv{"kesmora-patch"};
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    return parseCliOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

// Both fields matter: a version alone would not show that detection was turned off.
void isEdition(const CliOptions& options, std::int32_t version) {
    EXPECT_FALSE(options.edition.automatic);
    EXPECT_EQ(options.edition.version, version);
}

// A name that is no known edition is kept as a section name under kCustomVersion, so the version
// is checked first and then the text, with its case and any inner brackets.
void isCustom(const CliOptions& options, const std::string& section) {
    isEdition(options, kCustomVersion);
    EXPECT_EQ(options.edition.customSection, section);
}

TEST(CliOptionsTest, ReadsEveryOption) {
    struct Case {
        std::vector<std::string> args;
        // Each row brings its own check, so it can test just the fields that its arguments should
        // change.
        std::function<void(const CliOptions&)> check;
    };
    const Case cases[] = {
        {{},
         [](const CliOptions& o) {
             EXPECT_EQ(o.exeName, "Kesmora.exe");
             EXPECT_EQ(o.patchFile, "patchData.ini");
             EXPECT_EQ(o.offsetsFile, "customOffsets.ini");
             // The resolution is held as a position in the list 640x480, 800x600, 1024x768,
             // 1280x1024, 1600x1200, counted from 0, so the default 2 is 1024x768.
             EXPECT_EQ(o.resolution, 2);
             EXPECT_TRUE(o.edition.automatic);
             EXPECT_FALSE(o.slowWorldMap);
             // Joined with "or", so a single flag that starts out true fails the row.
             EXPECT_FALSE(o.dryRun || o.listEditions || o.quiet || o.help || o.version);
         }},
        {{"-e", "game/K.exe", "-p", "p.ini", "-c", "o.ini"},
         [](const CliOptions& o) {
             EXPECT_EQ(o.exeName, "game/K.exe");
             EXPECT_EQ(o.patchFile, "p.ini");
             EXPECT_EQ(o.offsetsFile, "o.ini");
         }},
        {{"--exe=K.exe", "--patch-file", "p.ini", "--offsets=o.ini"},
         [](const CliOptions& o) {
             // A long option takes its value after an equals sign or as the next word, and this
             // row mixes the two.
             EXPECT_EQ(o.exeName, "K.exe");
             EXPECT_EQ(o.patchFile, "p.ini");
             EXPECT_EQ(o.offsetsFile, "o.ini");
         }},
        {{"-r", "640x480"}, [](const CliOptions& o) { EXPECT_EQ(o.resolution, 0); }},
        {{"-r", "800x600"}, [](const CliOptions& o) { EXPECT_EQ(o.resolution, 1); }},
        {{"--resolution", "1280x1024"}, [](const CliOptions& o) { EXPECT_EQ(o.resolution, 3); }},
        {{"--resolution=1600X1200"}, [](const CliOptions& o) { EXPECT_EQ(o.resolution, 4); }},
        {{"-r", "800x600", "-r", "1024x768"},
         [](const CliOptions& o) { EXPECT_EQ(o.resolution, 2); }},
        {{"-E", "us"}, [](const CliOptions& o) { isEdition(o, 0); }},
        {{"-E", "UK"}, [](const CliOptions& o) { isEdition(o, 1); }},
        {{"--edition", "Gr"}, [](const CliOptions& o) { isEdition(o, 2); }},
        {{"--edition=fr"}, [](const CliOptions& o) { isEdition(o, 3); }},
        {{"-E", "big5"}, [](const CliOptions& o) { isEdition(o, 4); }},
        {{"-E", "US 1.02D"}, [](const CliOptions& o) { isEdition(o, 0); }},
        {{"-E", "uk 1.02e"}, [](const CliOptions& o) { isEdition(o, 1); }},
        {{"-E", "BIG5"}, [](const CliOptions& o) { isEdition(o, 4); }},
        {{"-E", "AUTO"}, [](const CliOptions& o) { EXPECT_TRUE(o.edition.automatic); }},
        {{"-E", "Mine"}, [](const CliOptions& o) { isCustom(o, "Mine"); }},
        {{"-E", "US 1.02E"}, [](const CliOptions& o) { isCustom(o, "US 1.02E"); }},
        // A section copied with its brackets from the tool's own messages.
        {{"-E", "[US 1.02D]"}, [](const CliOptions& o) { isEdition(o, 0); }},
        {{"--edition=[Mine]"}, [](const CliOptions& o) { isCustom(o, "Mine"); }},
        {{"-E", "[[Mine]]"}, [](const CliOptions& o) { isCustom(o, "[Mine]"); }},
        {{"-E", "[Mine"}, [](const CliOptions& o) { isCustom(o, "[Mine"); }},
        {{"-E", "Mine]"}, [](const CliOptions& o) { isCustom(o, "Mine]"); }},
        {{"-w"},
         [](const CliOptions& o) {
             EXPECT_TRUE(o.slowWorldMap);
             // Without a value the option still sets a delay, 40000, which the later rows with a
             // bare -w expect too.
             EXPECT_EQ(o.worldMapValue, 40000);
         }},
        {{"--slow-world-map"}, [](const CliOptions& o) { EXPECT_EQ(o.worldMapValue, 40000); }},
        {{"--slow-world-map=2000000"},
         [](const CliOptions& o) {
             EXPECT_TRUE(o.slowWorldMap);
             EXPECT_EQ(o.worldMapValue, 2000000);
         }},
        // The slider's whole range, a value between its steps, and a leading zero read as
        // decimal; "-w=N" as "--slow-world-map=N".
        {{"-w", "20000"}, [](const CliOptions& o) { EXPECT_EQ(o.worldMapValue, 20000); }},
        {{"-w20000000"}, [](const CliOptions& o) { EXPECT_EQ(o.worldMapValue, 20000000); }},
        {{"--slow-world-map", "20001"},
         [](const CliOptions& o) { EXPECT_EQ(o.worldMapValue, 20001); }},
        {{"-w=040000"},
         [](const CliOptions& o) {
             EXPECT_TRUE(o.slowWorldMap);
             // Read as octal, 040000 would be 16384, which is below the lowest delay of 20000.
             EXPECT_EQ(o.worldMapValue, 40000);
         }},
        {{"-w=30000", "-w"}, [](const CliOptions& o) { EXPECT_EQ(o.worldMapValue, 40000); }},
        {{"-w", "-w=50000"}, [](const CliOptions& o) { EXPECT_EQ(o.worldMapValue, 50000); }},
        {{"-w", "-n"},
         [](const CliOptions& o) {
             // The word after a bare -w is not always its value: -n is read as an option of its
             // own, so the delay stays 40000 and the dry run is on.
             EXPECT_EQ(o.worldMapValue, 40000);
             EXPECT_TRUE(o.dryRun);
         }},
        {{"-nq", "--list-editions"},
         [](const CliOptions& o) { EXPECT_TRUE(o.dryRun && o.quiet && o.listEditions); }},
        {{"--dry-run", "--quiet"}, [](const CliOptions& o) { EXPECT_TRUE(o.dryRun && o.quiet); }},
        {{"-h"}, [](const CliOptions& o) { EXPECT_TRUE(o.help); }},
        {{"--help"}, [](const CliOptions& o) { EXPECT_TRUE(o.help); }},
        {{"-V"}, [](const CliOptions& o) { EXPECT_TRUE(o.version); }},
        {{"--version"}, [](const CliOptions& o) { EXPECT_TRUE(o.version); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CliOptions options;
        std::string error;
        // ASSERT, not EXPECT, because the row's check would be meaningless on options from a
        // failed parse. It ends the whole test, so later rows are not tried.
        ASSERT_TRUE(parse(c.args, options, error)) << error;
        c.check(options);
    }
}

TEST(CliOptionsTest, RejectsWhatItCannotRead) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The messages name the long option even when the short one was typed, as with -r and
    // --resolution. The row with 3 shows that a position in the list is refused as input, although
    // that is how the choice is stored.
    const Case cases[] = {
        {{"Kesmora.exe"}, "The following argument was not expected: Kesmora.exe"},
        {{"--frobnicate"}, "The following argument was not expected: --frobnicate"},
        {{"-r"}, "--resolution: 1 required TEXT missing"},
        {{"-r", "1280x1000"},
         "--resolution: 1280x1000 is not one of 640x480, 800x600, 1024x768, 1280x1024, "
         "1600x1200"},
        {{"-r", "3"},
         "--resolution: 3 is not one of 640x480, 800x600, 1024x768, 1280x1024, 1600x1200"},
        {{"-E"}, "--edition: 1 required TEXT missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        CliOptions options;
        std::string error;
        EXPECT_FALSE(parse(c.args, options, error));
        // The whole text is compared, so a change to the list of resolutions or to the parser's
        // wording has to be made here as well.
        EXPECT_EQ(error, c.error);
    }
}

// Only a delay that the dialog's slider can give, in decimal digits, in each way of writing the
// option; an empty value is refused too. Of a value given twice, the last one counts.
TEST(CliOptionsTest, RejectsAWorldMapDelayThatTheSliderCannotGive) {
    const std::string rangeError = "--slow-world-map takes a delay from 20000 to 20000000";
    // The values sit just outside the range (19999 and 20000001) or look valid to a looser reader.
    // 4294987296 is 2^32 + 20000, so cut to 32 bits it would become 20000. 2e4 and 0x4E20 are also
    // 20000 in other notations, and the signs and spaces surround a number that would pass by
    // itself.
    for (const char* const given :
         {"-1", "0", "0010", "19999", "20000001", "99999999999", "4294987296", "-20000", "+20000",
          " 20000", "20000 ", "2e4", "0x4E20", "slow", "", "=20000"}) {
        const std::string value = given;
        // The first entry spells out its type so that the braced entries after it can be deduced.
        // In the last form a good delay comes first, so the bad one after it must still be
        // refused.
        for (const std::vector<std::string>& args : {std::vector<std::string>{"-w", value},
                                                     {"--slow-world-map", value},
                                                     {"--slow-world-map=" + value},
                                                     {"-w=" + value},
                                                     {"-w", "20000", "-w", value}}) {
            SCOPED_TRACE(::testing::PrintToString(args));
            CliOptions options;
            std::string error;
            // With the empty value this covers "-w=" and "--slow-world-map=", which are errors,
            // while a bare -w is accepted and means 40000.
            EXPECT_FALSE(parse(args, options, error));
            EXPECT_EQ(error, rangeError);
        }
    }
    // The help must state the same limits as the error, so a change of range has to reach both
    // texts.
    EXPECT_NE(std::string(cliMsg::kUsage).find("delay value N from 20000 to 20000000"),
              std::string::npos);
}

}  // namespace
