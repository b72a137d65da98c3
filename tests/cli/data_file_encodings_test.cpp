// Data files as Windows tools save them (UTF-16 LE or BE, UTF-8 with a mark or without one):
// each front end's job, and identify and diff --offsets, make from them exactly what they make
// from the same text in single bytes. Natively the single bytes are UTF-8; under Wine they are the
// code page's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/dialog_job_fixture.h"
#include "support/marked_text.h"
#include "support/test_files.h"
#include "text/text_encoding.h"

namespace {

using testing_support::CliRun;
using testing_support::Marked;
using testing_support::readFile;
using testing_support::runKesmoraPatch;
using testing_support::writeFile;

// The GR edition, whose custom offsets move three of the edits.
constexpr int kGr = 2;
const std::string kGrHeader = "[GR 1.02D]";

// The platform's single bytes for a text, as a name typed in the dialog gives them. False
// where the code page has no character for some of it.
bool singleBytes(const std::string& utf8, std::string& bytes) {
    return toPlatformBytes(utf8, bytes);
}

std::string replaced(std::string text, const std::string& old, const std::string& with) {
    const std::size_t at = text.find(old);
    EXPECT_NE(at, std::string::npos) << old;
    if (at != std::string::npos) text.replace(at, old.size(), with);
    return text;
}

// The sample game of the GR edition with its section under `section` (UTF-8), each data file
// saved in single bytes or, when asked, with a mark or in UTF-8 without one.
struct Game {
    std::string section;
    bool markedPatchData = false;
    bool markedOffsets = false;
    Marked encoding = Marked::utf16LE;
    bool withoutMark = false;  // the files asked for in UTF-8, without its mark, as Notepad saves

    // Over the sample game's data files in the working folder.
    void writeDataFiles() const {
        std::string bytes;
        ASSERT_TRUE(singleBytes(section, bytes));
        const auto save = [&](const char* name, const std::string& text, bool marked) {
            const std::string utf8 = replaced(text, kGrHeader, "[" + section + "]");
            writeFile(name, !marked       ? replaced(text, kGrHeader, "[" + bytes + "]")
                            : withoutMark ? utf8
                                          : testing_support::withMark(utf8, encoding));
        };
        save("patchData.ini", sample::patchDataText(), markedPatchData);
        save("customOffsets.ini", sample::customOffsetsText(), markedOffsets);
    }
};

// What each front end makes in a game folder, and what the maintainers' subcommands say there.
struct Outcome {
    std::vector<std::string> dialogMessages;
    std::string dialogFile;
    CliRun given, detected;
    std::string cliFile;
    CliRun identified, diffed;
};

class DataFileEncodingsTest : public DialogJobFixture {
protected:
    // The dialog's job on `game`, then, on the game afresh, the command line's and the
    // maintainers' subcommands.
    Outcome runEverything(const Game& game) {
        Outcome outcome;
        std::string typed;
        EXPECT_TRUE(singleBytes(game.section, typed));
        const bool custom = game.section != "GR 1.02D";
        startOver(kGr);
        game.writeDataFiles();
        select(custom ? kCustomVersion : kGr, 3, true, 46000);
        if (custom) typeCustomSection(typed);
        outcome.dialogMessages = patch();
        outcome.dialogFile = readFile("Kesmora.exe.000.exe");

        folder.startOver(kGr);
        game.writeDataFiles();
        const std::vector<std::string> choices = {"-r", "1280x1024", "--slow-world-map=46000"};
        std::vector<std::string> given = {"-E", game.section};
        given.insert(given.end(), choices.begin(), choices.end());
        outcome.given = runKesmoraPatch(given);
        outcome.cliFile = readFile("Kesmora.exe.000.exe");
        outcome.detected = runKesmoraPatch(choices);
        outcome.identified = runKesmoraPatch({"identify", "Kesmora.exe.001.exe"});
        outcome.diffed =
            runKesmoraPatch({"diff", "Kesmora.exe", "Kesmora.exe.001.exe", "-s", game.section,
                             "--without-edits", "-c", "customOffsets.ini"});
        return outcome;
    }
};

void expectSame(const Outcome& marked, const Outcome& plain) {
    EXPECT_EQ(marked.dialogMessages, plain.dialogMessages);
    EXPECT_EQ(marked.dialogFile, plain.dialogFile);
    for (const auto& run : {std::make_pair(marked.given, plain.given),
                            std::make_pair(marked.detected, plain.detected),
                            std::make_pair(marked.identified, plain.identified),
                            std::make_pair(marked.diffed, plain.diffed)}) {
        EXPECT_EQ(run.first.status, run.second.status);
        EXPECT_EQ(run.first.out, run.second.out);
        EXPECT_EQ(run.first.err, run.second.err);
    }
    EXPECT_EQ(marked.cliFile, plain.cliFile);
}

TEST_F(DataFileEncodingsTest, EachFrontEndMakesTheSameBytesAsFromSingleBytes) {
    for (const std::string& section : {std::string("GR 1.02D"), std::string("\xC3\x84rger")}) {
        SCOPED_TRACE(section);
        std::string bytes;
        if (!singleBytes(section, bytes)) {
            ADD_FAILURE() << "the code page here cannot write " << section;
            continue;
        }
        const Outcome plain = runEverything(Game{section});
        // The single-byte files work, for the edition's moved edits too.
        ASSERT_EQ(plain.dialogMessages.size(), 1u);
        ASSERT_EQ(plain.dialogMessages[0].rfind("Patch successfully applied!", 0), 0u)
            << plain.dialogMessages[0];
        ASSERT_EQ(plain.given.status, 0) << plain.given.err;
        ASSERT_EQ(plain.detected.status, 0) << plain.detected.err;
        ASSERT_EQ(plain.cliFile, plain.dialogFile);
        ASSERT_EQ(plain.identified.status, 0) << plain.identified.err;
        ASSERT_EQ(plain.diffed.status, 0) << plain.diffed.err;
        ASSERT_NE(plain.diffed.out.find("[" + bytes + "]\n"), std::string::npos);

        for (const Marked encoding : testing_support::kMarkedEncodings) {
            for (const bool withoutMark : {false, true}) {
                if (withoutMark && encoding != Marked::utf8) continue;
                for (const auto& files : {std::make_pair(true, false), std::make_pair(false, true),
                                          std::make_pair(true, true)}) {
                    SCOPED_TRACE(std::string(testing_support::nameOf(encoding)) +
                                 (withoutMark ? " without a mark" : "") +
                                 (files.first ? " patchData.ini" : "") +
                                 (files.second ? " customOffsets.ini" : ""));
                    expectSame(runEverything(
                                   Game{section, files.first, files.second, encoding, withoutMark}),
                               plain);
                }
            }
        }
    }
}

}  // namespace
