// What kesmora-patch alone says after a main patch that does not match, over the sample game:
// the rarer explanations, and the identify command as one word per file. The rules that the
// dialog shares are in after_failure_rules_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/command_line_fixture.h"
#include "support/test_files.h"

namespace {

using testing_support::CliRun;
using testing_support::readFile;
using testing_support::runKesmoraPatch;
using testing_support::writeFile;
using Args = std::vector<std::string>;

const std::string kMismatch1 =
    "Patch 1: patch did not match data from file\nFailed to apply patch\n";

// A word with a space, quoted as this system's shells take it.
std::string quoted(const std::string& word) {
#if defined(_WIN32)
    return "\"" + word + "\"";
#else
    return "'" + word + "'";
#endif
}

class CliExplanationTest : public testing_support::CommandLineFixture {
protected:
    // Nothing is written by a run that fails.
    CliRun runWritingNothing(const Args& args) const {
        const CliRun run = runChangingNothing(args);
        EXPECT_EQ(run.out, "");
        return run;
    }
};

// The rarer answers: a copy of two sections at once, and edits that hold no known setting.
TEST_F(CliExplanationTest, CopiesOfSeveralSectionsOrOfNoKnownSetting) {
    folder.startOver(0);
    const std::string patches = readFile("patchData.ini");
    const std::size_t us = patches.find("[US 1.02D]\n") + 11;
    const std::string usLines = patches.substr(us, patches.find('[', us) - us);
    writeFile("patchData.ini", patches + "[US COPY]\n" + usLines);
    writeFile("customOffsets.ini", readFile("customOffsets.ini") + "[US COPY]\n");
    ASSERT_EQ(runKesmoraPatch({"-E", "us", "-r", "640x480"}).status, 0);
    const std::string copy = readFile("Kesmora.exe.000.exe");
    writeFile("Kesmora.exe.000.exe", "");
    const std::string edit7 = "\xE8\x16\x8E";  // neither the call nor the jump
    writeFile("odd.exe", std::string(copy).replace(sample::editOffsets(0)[7], 3, edit7));
    writeFile("copy.exe", copy);

    CliRun run = runWritingNothing({"-e", "copy.exe"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err,
              "copy.exe already holds the main patch of [US 1.02D] at 640x480, world map not "
              "slowed; [US COPY] at 640x480, world map not slowed: it has been patched before. "
              "Patch the original, unpatched executable instead.\n");
    run = runWritingNothing({"-e", "odd.exe", "-E", "uk"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, kMismatch1 +
                           "odd.exe already holds the main patch of [US 1.02D] with edits of no "
                           "known setting; [US COPY] with edits of no known setting: it has been "
                           "patched before. Patch the original, unpatched executable instead.\n");
}

TEST_F(CliExplanationTest, WithoutAFittingSectionTheClosestAndHowToLearnMore) {
    folder.startOver(1);
    std::string damaged = readFile("Kesmora.exe");
    damaged[0x2125] = static_cast<char>(~damaged[0x2125]);
    writeFile("My Game.exe", damaged);
    writeFile("my patches.ini", readFile("patchData.ini"));
    const CliRun run = runWritingNothing({"-e", "My Game.exe", "-p", "my patches.ini", "-E", "gr"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, kMismatch1 +
                           "My Game.exe matches no section of my patches.ini. The closest is [UK "
                           "1.02E], where 10 of 11 patches match. It may be another build of the "
                           "game, or modified: kesmora-patch identify " +
                           quoted("My Game.exe") + " -p " + quoted("my patches.ini") +
                           " tells more.\n");
}

#if !defined(_WIN32)
// The words that a POSIX shell makes of `command`, as a player who pastes it gets them.
std::vector<std::string> shellWords(const std::string& command) {
    writeFile("words.sh", "for word in " + command + "; do printf '%s\\n' \"$word\"; done\n");
    std::vector<std::string> words;
    std::FILE* shell = popen("sh words.sh", "r");
    if (!shell) return words;
    std::string word;
    for (int c = std::fgetc(shell); c != EOF; c = std::fgetc(shell)) {
        if (c != '\n') {
            word += static_cast<char>(c);
        } else {
            words.push_back(word);
            word.clear();
        }
    }
    pclose(shell);
    std::remove("words.sh");
    return words;
}
#endif

// The identify command names the files of the job, each one word however it is spelt: the
// custom offsets file after -c, paths with spaces, quotes or what a shell would run in quotes,
// and a file whose name begins with a dash from the current folder, never as an option.
TEST_F(CliExplanationTest, TheIdentifyCommandNamesTheJobsFilesAsOneWordEach) {
    struct Case {
        const char* what;
        std::string exe, patches, offsets;
        std::string command;
    };
    const Case cases[] = {
        {"an offsets file of its own", "Kesmora.exe", "patchData.ini", "my offsets.ini",
         "kesmora-patch identify Kesmora.exe -c " + quoted("my offsets.ini")},
        {"all three of their own", "Game.exe", "p.ini", "o.ini",
         "kesmora-patch identify Game.exe -p p.ini -c o.ini"},
#if defined(_WIN32)
        {"names that begin with a dash", "-x.exe", "-p.ini", "-c.ini",
         "kesmora-patch identify .\\-x.exe -p .\\-p.ini -c .\\-c.ini"},
#else
        {"names that begin with a dash", "-x.exe", "-p.ini", "-c.ini",
         "kesmora-patch identify ./-x.exe -p ./-p.ini -c ./-c.ini"},
        {"quotes in each path", "Say \"hi\".exe", "it's \"patches\".ini", "odd\"offsets.ini",
         "kesmora-patch identify 'Say \"hi\".exe' -p 'it'\\''s \"patches\".ini' -c "
         "'odd\"offsets.ini'"},
        {"what a shell would run", "Ke$HOME`touch pwned`.exe", "$(touch pwned).ini",
         "a;touch pwned!.ini",
         "kesmora-patch identify 'Ke$HOME`touch pwned`.exe' -p '$(touch pwned).ini' -c "
         "'a;touch pwned!.ini'"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.startOver(1);
        std::string damaged = readFile("Kesmora.exe");
        damaged[0x2125] = static_cast<char>(~damaged[0x2125]);
        writeFile(c.exe, damaged);
        if (c.patches != "patchData.ini") writeFile(c.patches, readFile("patchData.ini"));
        writeFile(c.offsets, readFile("customOffsets.ini"));
        const Args args{"-e", c.exe, "-p", c.patches, "-c", c.offsets, "-E", "gr"};
        const CliRun run = runWritingNothing(args);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, kMismatch1 + c.exe + " matches no section of " + c.patches +
                               ". The closest is [UK 1.02E], where 10 of 11 patches match. It "
                               "may be another build of the game, or modified: " +
                               c.command + " tells more.\n");
#if !defined(_WIN32)
        // Pasted into a shell, the command that was said gives each file as the word that the
        // job was given (from the current folder if it begins with a dash), runs nothing of it,
        // and identify reads them all.
        const std::size_t from = run.err.find("modified: ") + 10;
        const std::string said = run.err.substr(from, run.err.rfind(" tells more.") - from);
        const auto asGiven = [](const std::string& path) {
            return path[0] == '-' ? "./" + path : path;
        };
        Args expected{"kesmora-patch", "identify", asGiven(c.exe)};
        if (c.patches != "patchData.ini") {
            expected.insert(expected.end(), {"-p", asGiven(c.patches)});
        }
        expected.insert(expected.end(), {"-c", asGiven(c.offsets)});
        Args words = shellWords(said);
        EXPECT_EQ(words, expected) << said;
        EXPECT_FALSE(testing_support::exists("pwned")) << said;
        if (words.empty()) continue;
        words.erase(words.begin());
        const CliRun identify = runKesmoraPatch(words);
        EXPECT_EQ(identify.err, "");
        EXPECT_NE(identify.out.find(c.exe), std::string::npos) << identify.out;
        std::remove(c.offsets.c_str());
        EXPECT_NE(runKesmoraPatch(words).err, "") << "the offsets file is read";
#endif
    }
}

}  // namespace
