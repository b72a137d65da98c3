// kesmora-patch lint: every finding, each in a small data file that shows it.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/cli_run.h"
#include "support/command_line_fixture.h"
#include "support/marked_text.h"
#include "support/test_files.h"
#include "text/text_encoding.h"

namespace {

// Runs the lint subcommand on small data files and compares what it prints and returns with
// results written out in full. Two tables drive most of it: one of plain bytes, one of files with
// byte-order marks or in UTF-16. Each case gets a folder of its own, and its files are named
// without a path. The tables compare the whole output, so an extra finding fails a case just as a
// missing one does. The last test lints the sample game's data, which must give no finding. The
// text for a missing file comes from strerror, as its wording differs between systems.
const std::string kNoSuchFile = std::strerror(ENOENT);

using testing_support::runKesmoraPatch;
using testing_support::writeFile;
using File = std::pair<std::string, std::string>;  // name, bytes
using Args = std::vector<std::string>;

using LintTest = testing_support::CommandLineFixture;

const std::string kNineOffsetLines = [] {
    std::string lines;
    for (int i = 0; i < 9; ++i)
        lines += "00000010\n";
    return lines;
}();

TEST_F(LintTest, ReportsEachFindingOnItsLine) {
    struct Case {
        const char* what;
        std::vector<File> files;  // linted in this order
        Args options;
        std::string expected;
        int status;
    };
    const Case cases[] = {
        {"a clean pair: adjacent patches, an indented header, a remark behind an offset, CR LF "
         "line ends, blank lines at a section's end",
         {{"p.ini", "notes\r\n[S]\r\n10 1 00 01\r\n11 1 00 01\r\n\r\n \t[T]\r\n12 2 0000 0101\r\n"},
          {"customOffsets.ini", "[S]\n00000010 remark\n  0x11   \n[T]\n  "}},
         {},
         "",
         0},
        {"malformed patch lines, each with the reader's reason, reading on after each",
         {{"p.ini", "[S]\n10 2 00 01\n20 1 00 01\n30 1 00 0\n40 1 0X 01\n"}},
         {},
         "p.ini:2: error: invalid patch line 1 of section [S]: the old bytes are fewer than the "
         "byte count\n"
         "p.ini:4: error: invalid patch line 3 of section [S]: the new bytes are fewer than the "
         "byte count\n"
         "p.ini:5: error: invalid patch line 4 of section [S]: the old bytes hold a pair that is "
         "not two hexadecimal digits\n",
         1},
        {"a ninth offset line",
         {{"customOffsets.ini", "[S]\n" + kNineOffsetLines}},
         {},
         "customOffsets.ini:10: error: section [S] has more offset lines than the 8 edits, and the "
         "job stops with \"9 offsets found, but only 8 patches found to edit\"\n",
         1},
        {"a file that cannot be opened",
         {},
         {"missing.ini"},
         "missing.ini: error: cannot be opened: " + kNoSuchFile + "\n",
         1},
        {"a patch file's last line without a line end",
         {{"p.ini", "[S]\n10 1 00 01\n20 1 00 01"}},
         {},
         "p.ini:3: warning: the last line has no line end, so it is never read\n",
         0},
        {"a custom offsets file's last line without a line end",
         {{"customOffsets.ini", "[S]\n00000010\n00000020"}},
         {},
         "customOffsets.ini:3: warning: the last line has no line end, so it is never read\n",
         0},
        {"a name longer than 9 characters",
         {{"p.ini", "[ABCDEFGHIJK]\n10 1 00 01\n"}},
         {},
         "p.ini:1: warning: section name [ABCDEFGHIJK] is longer than 9 characters: it reads as "
         "[ABCDEFGHI]\n",
         0},
        {"'[' without ']' on its line",
         {{"p.ini", "[S]\n10 1 00 01\n[T\n20 1 00 01]\n"}},
         {},
         "p.ini:3: warning: '[' without ']' on its line: it starts a section header that reads "
         "as [T\\n20 1 00]\n",
         0},
        {"'[' without ']' before the end of the file",
         {{"p.ini", "[S]\n10 1 00 01\n[T\n"}},
         {},
         "p.ini:3: warning: '[' without ']' after it: it ends section [S] here, and the text "
         "after it is never read\n",
         0},
        {"a name with bytes outside ASCII",
         {{"p.ini", "[S\xE9]\n10 1 00 01\n"}},
         {},
         "p.ini:1: warning: section name [S\\xE9] holds bytes outside ASCII: only a name typed in "
         "the same code page matches it\n",
         0},
        {"a second section of the same name",
         {{"p.ini", "[S]\n10 1 00 01\n[S]\n20 1 00 01\n"}},
         {},
         "p.ini:3: warning: section [S] is never reached: the header on line 1 has the same "
         "name\n",
         0},
        {"a second section of the same first 9 characters",
         {{"p.ini", "[ABCDEFGHI]\n10 1 00 01\n[ABCDEFGHIK]\n20 1 00 01\n"}},
         {},
         "p.ini:3: warning: section name [ABCDEFGHIK] is longer than 9 characters: it reads as "
         "[ABCDEFGHI]\n"
         "p.ini:3: warning: section [ABCDEFGHI] is never reached: the header on line 1 has the "
         "same first 9 characters\n",
         0},
        {"'[' in the middle of a header's line",
         {{"p.ini", "[S] [T]\n10 1 00 01\n"}},
         {},
         "p.ini:1: warning: '[' in the middle of a line starts the section header [T]\n",
         0},
        {"'[' in the middle of a body's line",
         {{"p.ini", "[S]\n10 1 00 01\n20 1 00 01 [T]\n30 1 00 01\n"}},
         {},
         "p.ini:3: warning: '[' in the middle of a line starts the section header [T] and ends "
         "section [S] here: the text before it is never read\n",
         0},
        {"an empty line before a patch line, fitting the offset field and not",
         {{"p.ini", "[S]\n10 1 00 01\n\n20 1 00 01\n[T]\n\n12345678 1 00 01\n\n"}},
         {},
         "p.ini:3: warning: empty line in section [S]: the next patch line reads its line end "
         "into its offset field, which holds 8 characters in all\n"
         "p.ini:6: warning: empty line in section [T]: the next patch line reads its line end "
         "into its offset field, which holds 8 characters in all\n"
         "p.ini:7: error: invalid patch line 1 of section [T]: the offset is longer than 8 "
         "characters\n",
         1},
        {"a line that ends in a NUL byte",
         {{"p.ini", std::string("[S]\n10 1 00 01\0\n20 1 00 01\n", 27)}},
         {},
         "p.ini:3: warning: this line of section [S] is never read: a line of the section ends in "
         "a NUL byte, and the job does not count such lines\n",
         0},
        {"overlapping patches",
         {{"p.ini", "[S]\n10 2 0000 0101\n20 1 00 01\n11 1 00 02\n"}},
         {},
         "p.ini:4: warning: patch 3 overlaps patch 1 (line 2): both verify their old bytes, and "
         "patch 3's new bytes are written last\n",
         0},
        {"a patch that changes nothing",
         {{"p.ini", "[S]\n10 2 0001 0001\n"}},
         {},
         "p.ini:2: warning: patch 1 changes nothing: its old and new bytes are equal\n",
         0},
        {"warnings fail with --strict",
         {{"p.ini", "[S]\n10 2 0001 0001\n"}},
         {"--strict"},
         "p.ini:2: warning: patch 1 changes nothing: its old and new bytes are equal\n",
         1},
        {"a section without patch lines",
         {{"p.ini", "[S]\n\n[T]\n10 1 00 01\n"}},
         {},
         "p.ini:1: warning: section [S] has no patch lines, and the job stops with \"No data "
         "found in section [S] of file p.ini\"\n",
         0},
        {"an offset line without a number",
         {{"customOffsets.ini", "[S]\n00000010\n        remark\n"}},
         {},
         "customOffsets.ini:3: warning: offset line 2 of section [S] has no hexadecimal number in "
         "its first 8 characters: edit 2 keeps its built-in offset\n",
         0},
        {"an offset whose digits go on past the 8th character",
         {{"customOffsets.ini", "[S]\n0x000BB108\n000BB108 0\n"}},
         {},
         "customOffsets.ini:2: warning: offset line 1 of section [S]: only the first 8 characters "
         "are read, and its digits go on after them; it reads as 00000BB1\n",
         0},
        {"sections in one file but not in the other",
         {{"p.ini", "[S]\n10 1 00 01\n[T]\n10 1 00 01\n"}, {"my-offsets.ini", "[S]\n[U]\n"}},
         {},
         "p.ini:3: warning: section [T] is not in my-offsets.ini: a job with it stops before it "
         "patches\n"
         "my-offsets.ini:2: warning: section [U] is not in p.ini: no job can use it\n",
         0},
        {"a carriage return without a line feed",
         {{"p.ini", "[S]\n10 1 00 01\r\n20 1 00 01\r\r\n"}},
         {},
         "p.ini:3: warning: carriage return without a line feed: the readers take it for an "
         "ordinary character\n",
         0},
        {"two carriage returns without a line feed on one line: one warning",
         {{"p.ini", "remark\rwith\rtwo\n[S]\n10 1 00 01\n"}},
         {},
         "p.ini:1: warning: carriage return without a line feed: the readers take it for an "
         "ordinary character\n",
         0},
        {"byte 0x80, the first outside ASCII, in a header",
         {{"p.ini", "[S\x80]\n10 1 00 01\n[\x7F]\n10 1 00 01\n"}},
         {},
         "p.ini:1: warning: section name [S\\x80] holds bytes outside ASCII: only a name typed in "
         "the same code page matches it\n",
         0},
        {"--exe: which sections match, and patches past its end",
         {{"k.exe", std::string(32, '\0')},
          {"p.ini",
           "[S]\n10 1 00 01\n1E 2 0000 0101\n[T]\n10 1 00 01\n11 1 07 01\n[U]\n"
           "1F 2 0000 0101\n"}},
         {"--exe", "k.exe"},
         "p.ini:1: note: section [S] matches k.exe\n"
         "p.ini:4: note: section [T] does not match k.exe: patch 2 (line 6) differs\n"
         "p.ini:7: note: section [U] does not match k.exe: patch 1 (line 8) differs\n"
         "p.ini:8: warning: patch 1 reaches past the end of k.exe (32 bytes)\n",
         0},
        {"--exe that cannot be opened",
         {{"p.ini", "[S]\n10 1 00 01\n"}},
         {"--exe", "k.exe"},
         "k.exe: error: cannot be opened: " + kNoSuchFile + "\n",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.empty();
        Args args{"lint"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        for (const File& file : c.files) {
            writeFile(file.first, file.second);
            if (file.first != "k.exe") args.push_back(file.first);
        }
        const testing_support::CliRun run = runKesmoraPatch(args);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, c.status);
    }
}

#if defined(_WIN32)
const std::string kSystemText = "the system's code page";
#else
const std::string kSystemText = "UTF-8";
#endif

// UTF-16 as little-endian code units, without a mark.
std::string utf16LEUnits(const std::u16string& text) {
    // The low byte goes first: U+005B gives 5B 00. Units are copied without looking at pairs, so a
    // lone surrogate D800 comes out as 00 D8. The cases below depend on that to make text that no
    // valid string holds.
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A file with a byte-order mark is linted as the job reads it, its findings on the lines of the
// file, and a note says how it was read; one that looks like UTF-16 without a mark gets the one
// warning that explains every other thing wrong with it.
TEST_F(LintTest, ReadsFilesWithAByteOrderMarkAsTheJobDoes) {
    using testing_support::Marked;
    using testing_support::withMark;
    struct Case {
        std::string what;
        std::vector<File> files;
        std::string expected;
        int status;
    };
    std::vector<Case> cases;
    for (const Marked marked : testing_support::kMarkedEncodings) {
        const std::string name = testing_support::nameOf(marked);
        const std::string encoding = marked == Marked::utf8 ? "UTF-8" : name;
        const std::string note = ": note: " + encoding +
                                 " with a byte-order mark: read as the same text in " +
                                 kSystemText + "\n";
        cases.push_back(
            {name + ", findings on their lines",
             {{"p.ini", withMark("[S]\r\n10 2 00 01\r\n[T]\n20 1 00 01\n21 1 00 01", marked)},
              {"customOffsets.ini", withMark("[S]\n00000010\n[T]\n", marked)}},
             "p.ini" + note +
                 "p.ini:2: error: invalid patch line 1 of section [S]: the old bytes are fewer "
                 "than the byte count\n"
                 "p.ini:5: warning: the last line has no line end, so it is never read\n"
                 "customOffsets.ini" +
                 note,
             1});
    }
    const std::string utf16 = withMark("[S]\n10 1 00 01\n", Marked::utf16LE);
    const std::string systemNote =
        "p.ini: note: UTF-16 LE with a byte-order mark: read as the same text in " + kSystemText +
        "\n";
    cases.push_back({"UTF-16 of an odd number of bytes",
                     {{"p.ini", utf16 + "\n"}},
                     systemNote +
                         "p.ini:3: warning: UTF-16 of an odd number of bytes: the last byte is "
                         "half a character, and reads as '?'\n"
                         "p.ini:3: warning: the last line has no line end, so it is never read\n",
                     0});
    cases.push_back(
        {"a header with a surrogate without its partner",
         {{"p.ini", "\xFF\xFE" + utf16LEUnits(u"[S]\n10 1 00 01\n[\xD800T]\n20 1 00 01\n")}},
         systemNote + "p.ini:3: warning: section name [?T] holds characters that " + kSystemText +
             " cannot write (read as '?'): no name typed can match it, so no job can choose it\n",
         0});
    // The job skips a header that holds such a character, so the real one of the same visible
    // text is reached, before it or after it.
    const std::string unwritableT = "warning: section name [?T] holds characters that " +
                                    kSystemText +
                                    " cannot write (read as '?'): no name typed can match it, so "
                                    "no job can choose it\n";
    cases.push_back(
        {"a header with a surrogate without its partner, then a real one of the same text",
         {{"p.ini", "\xFF\xFE" + utf16LEUnits(u"[\xD800T]\n10 1 00 01\n[?T]\n20 1 00 01\n")}},
         systemNote + "p.ini:1: " + unwritableT,
         0});
    cases.push_back(
        {"a real header, then one of the same text with a surrogate without its partner",
         {{"p.ini", "\xFF\xFE" + utf16LEUnits(u"[?T]\n10 1 00 01\n[\xD800T]\n20 1 00 01\n")}},
         systemNote + "p.ini:3: " + unwritableT,
         0});
    // A name that no job can choose is said to be so once: that it holds bytes outside ASCII
    // too would only add a remedy (typing it in the same code page) that cannot work.
    std::string accent;
    ASSERT_TRUE(toPlatformBytes("\xC3\xA9", accent));
    std::string escapedAccent;
    for (const char c : accent) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
        escapedAccent += escape;
    }
    cases.push_back(
        {"a header with a surrogate without its partner and a letter outside ASCII",
         {{"p.ini", "\xFF\xFE" + utf16LEUnits(u"[S]\n10 1 00 01\n[\xD800\u00E9]\n20 1 00 01\n")}},
         systemNote + "p.ini:3: warning: section name [?" + escapedAccent +
             "] holds characters that " + kSystemText +
             " cannot write (read as '?'): no name typed can match it, so no job can choose it\n",
         0});
    for (const bool bigEndian : {false, true}) {
        std::string units = utf16LEUnits(u"[S]\r\n10 1 00 01\r\n");
        if (bigEndian) units = '\0' + units.substr(0, units.size() - 1);
        cases.push_back({bigEndian ? "UTF-16 BE without a mark" : "UTF-16 LE without a mark",
                         {{"p.ini", units}, {"customOffsets.ini", "[S]\n"}},
                         std::string("p.ini: warning: this looks like UTF-16 ") +
                             (bigEndian ? "BE" : "LE") + " without a byte-order mark (a NUL byte " +
                             (bigEndian ? "before" : "after") +
                             " nearly every character): the job reads it byte for byte and finds "
                             "none of its sections; save it with a byte-order mark, or in single "
                             "bytes\n",
                         0});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.empty();
        Args args{"lint"};
        for (const File& file : c.files) {
            writeFile(file.first, file.second);
            args.push_back(file.first);
        }
        const testing_support::CliRun run = runKesmoraPatch(args);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.status, c.status);
    }
}

TEST_F(LintTest, TheSampleDataIsClean) {
    folder.startOver(0);
    for (const Args& args : {Args{"lint"}, Args{"lint", "--strict", "patchData.ini"},
                             Args{"lint", "customOffsets.ini", "patchData.ini"}}) {
        SCOPED_TRACE(::testing::PrintToString(args));
        const testing_support::CliRun run = runKesmoraPatch(args);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 0);
    }
    // Checked against the sample target, only its own edition matches.
    const testing_support::CliRun run = runKesmoraPatch({"lint", "--exe", "Kesmora.exe"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("patchData.ini:4: note: section [US 1.02D] matches Kesmora.exe\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("note: section [UK 1.02E] does not match Kesmora.exe: patch 1 "),
              std::string::npos)
        << run.out;
}

}  // namespace
