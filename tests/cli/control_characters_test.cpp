// Names that carry terminal control sequences, in file names and in a data file's section
// name: every command prints them, and none of them reaches the terminal raw.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/terminal_stream.h"
#include "support/cli_run.h"
#include "support/command_line_fixture.h"
#include "support/test_files.h"

namespace {

using testing_support::readFile;
using testing_support::runKesmoraPatch;
using testing_support::writeFile;
using Args = std::vector<std::string>;

// ESC [2J clears a screen, ESC ] 0 ; ... BEL retitles a window, CR rewrites a line, and
// ESC [ (C1 CSI as UTF-8) starts a sequence on terminals that take C1 controls. Windows has no
// file names with control characters: there only names of files that are not there carry them.
#if defined(_WIN32)
constexpr bool kFileNamesTakeControls = false;
const std::string kExe = "Kesmora.exe";
const std::string kPatchFile = "patches.ini";
const std::string kOffsetsFile = "offsets.ini";
const std::string kOutput = "out.ini";
#else
constexpr bool kFileNamesTakeControls = true;
const std::string kExe = "Kes\x1b[2Jmora\r.exe";
const std::string kPatchFile = "patch\x1b]0;owned\x07.ini";
const std::string kOffsetsFile = std::string("offsets\xc2\x9b") + "31m.ini";
const std::string kOutput = "out\x07.ini";
#endif
// A '[' inside a header is a character of its name; a ']' would end it.
const std::string kSection = "\x1b[2J\x07\r";
// diff takes no '[' and no line end in a section name: ESC ( 0 switches to line drawing.
const std::string kDiffSection = "\x1b(0\x07";

// The first control character that a terminal would act on, as "byte at offset", or empty.
std::string firstControl(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c0 = (byte < 0x20 && byte != '\n' && byte != '\t') || byte == 0x7F;
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        (static_cast<unsigned char>(text[i + 1]) & 0xE0) == 0x80;
        if (c0 || c1) return "byte " + std::to_string(byte) + " at " + std::to_string(i);
    }
    return std::string();
}

class ControlCharactersTest : public testing_support::CommandLineFixture {
protected:
    ControlCharactersTest() {
        folder.startOver(0);
        // The US section once more under the odd name, in both data files.
        std::string patchData = readFile("patchData.ini");
        const std::size_t us = patchData.find("[US 1.02D]\n");
        const std::size_t end = patchData.find("\n\n", us);
        patchData += "[" + kSection + "]\n" + patchData.substr(us + 11, end + 1 - (us + 11));
        writeFile(kPatchFile, patchData);
        writeFile(kOffsetsFile, readFile("customOffsets.ini") + "[" + kSection + "]\n");
        writeFile(kExe, readFile("Kesmora.exe"));
    }
};

TEST_F(ControlCharactersTest, NoCommandPrintsAControlCharacterThatANameBroughtIn) {
    const Args files = {"-e", kExe, "-p", kPatchFile, "-c", kOffsetsFile};
    const auto with = [&files](Args args) {
        args.insert(args.end(), files.begin(), files.end());
        return args;
    };
    // What a command prints of the odd names: the section's too, or only the files'.
    enum Prints { sectionName, fileNames, nothing };
    const struct {
        const char* what;
        Args args;
        Prints prints = sectionName;
    } commands[] = {
        {"dry run with the odd section", with({"-n", "-E", kSection})},
        {"the job with the odd section", with({"-E", kSection}), fileNames},
        {"detection among several", with({})},
        {"the list of editions", with({"--list-editions"})},
        {"a mismatch and its explanation", with({"-E", "gr"}), fileNames},
        {"a target that is not there, and the hints",
         {"-e", "gone\x1b[2J.exe", "-p", kPatchFile, "-c", kOffsetsFile, "-E", "us"}},
        {"a section that is not there", with({"-E", "\x1b[5mX"})},
        {"a usage error", {"--\x1b[2J"}},
        {"identify", {"identify", kExe, "-p", kPatchFile, "-c", kOffsetsFile}},
        {"identify the copy",
         {"identify", kExe + ".000.exe", "-p", kPatchFile, "-c", kOffsetsFile}},
        {"lint", {"lint", kPatchFile, kOffsetsFile}, fileNames},
        {"lint --exe", {"lint", "--exe", kExe, kPatchFile}},
        {"lint of a file that is not there", {"lint", "no\x1b[2J.ini"}},
        {"diff", {"diff", kExe, kExe + ".000.exe", "-s", kDiffSection}},
        {"diff --output",
         {"diff", kExe, kExe + ".000.exe", "-s", kDiffSection, "-o", kOutput},
         nothing},
        {"diff of files of other sizes", {"diff", kExe, kPatchFile}, fileNames},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        const testing_support::CliRun run = runKesmoraPatch(command.args);
        EXPECT_EQ(firstControl(run.out), "") << run.out;
        EXPECT_EQ(firstControl(run.err), "") << run.err;
        // The names were printed, as escapes.
        if (command.prints == sectionName ||
            (command.prints == fileNames && kFileNamesTakeControls)) {
            EXPECT_NE((run.out + run.err).find("\\x1B"), std::string::npos) << run.out << run.err;
        }
    }
    // The files themselves keep their names and bytes: only what is printed is escaped.
    EXPECT_TRUE(testing_support::exists(kExe + ".000.exe"));
    EXPECT_EQ(readFile(kOutput).rfind("[" + kDiffSection + "]\n", 0), 0u);
}

// The stream writes an escape whole, also where a C1 control falls across its buffer's end,
// and passes every other byte as it is.
TEST(TerminalStreamTest, AnEscapeIsNeverCutInTwo) {
    for (const std::size_t before : {4094u, 4095u, 4096u, 5000u}) {
        SCOPED_TRACE(before);
        std::ostringstream out;
        {
            TerminalStream shown(out);
            shown << std::string(before, 'a')
                  << "\xc2\x9b"
                     "1m \xc3\xa9\t\x1b"
                  << std::flush;
            shown << "\r";
        }
        EXPECT_EQ(out.str(), std::string(before, 'a') + "\\xC2\\x9B1m \xc3\xa9\t\\x1B\\x0D");
    }
}

// A 0xC2 at the end of the buffer may begin a C1 control and waits for the next byte; a flush,
// and the end of the stream, write it as it is.
TEST(TerminalStreamTest, AFlushWritesALastLoneC2) {
    std::ostringstream out;
    {
        TerminalStream shown(out);
        shown << "a\xc2" << std::flush;
        EXPECT_EQ(out.str(), "a\xc2");
        shown << "b\xc2";
    }
    EXPECT_EQ(out.str(),
              "a\xc2"
              "b\xc2");
}

}  // namespace
