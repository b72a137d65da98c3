// kesmora-patch diff: how changes become patch lines, and the round trip through the engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "files/staged_file.h"
#include "job/patch_job.h"
#include "maintainer/diff_plan.h"
#include "sample/sample_game.h"
#include "support/cli_run.h"
#include "support/command_line_fixture.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"
#include "text/hex_number.h"
#include "text/text_encoding.h"

#if !defined(_WIN32)
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include "support/fault_injection.h"
#endif

// Found by argument-dependent lookup, so beside PlannedLine, in the global namespace.
static bool operator==(const PlannedLine& a, const PlannedLine& b) {
    return a.offset == b.offset && a.size == b.size;
}

// GoogleTest finds this by the type of the argument, so a failed comparison of two plans prints
// each line as {offset, size} in decimal instead of a dump of the struct's bytes.
static void PrintTo(const PlannedLine& line, std::ostream* out) {
    *out << "{" << line.offset << ", " << line.size << "}";
}

namespace {

using testing_support::CliRun;
using testing_support::readFile;
using testing_support::runKesmoraPatch;
using testing_support::writeFile;
using Args = std::vector<std::string>;

// Both ends are included: range(0, 15) gives 16 offsets. The loop ends only once at has passed to,
// so to must be below 0xFFFFFFFF, where at would wrap round to 0; the case at 4 GiB lists its two
// offsets itself.
std::vector<std::uint32_t> range(std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> offsets;
    for (std::uint32_t at = from; at <= to; ++at)
        offsets.push_back(at);
    return offsets;
}

// The result is not sorted, so every offset of b must lie after those of a to keep the list
// ascending. The first list is taken by value and grown in place, which leaves the caller's own
// list alone.
std::vector<std::uint32_t> joined(std::vector<std::uint32_t> a,
                                  const std::vector<std::uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(DiffPlanTest, CoversTheChangesInTheFewestLines) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> changed;
        std::uint32_t maxBytes;
        std::vector<PlannedLine> expected;
    };
    // The limits can be checked by counting bytes. Offsets 0 to 15 are 16 bytes and fit one line;
    // 0 to 16 are 17 and need two. With runs 0-3 and 6-29, separate lines would number three,
    // while 0-29 is 30 bytes in two lines, so the gap is taken in. With 6-33 as the second run,
    // 0-33 is 34 bytes and needs three lines anyway, so the gap stays out.
    const Case cases[] = {
        {"nothing changed", {}, 16, {}},
        {"one byte", {7}, 16, {{7, 1}}},
        {"a run of exactly N bytes", range(0, 15), 16, {{0, 16}}},
        {"a run longer than N bytes", range(0, 19), 16, {{0, 16}, {16, 4}}},
        {"a gap taken in saves a line", {0, 10}, 16, {{0, 11}}},
        {"a gap that just fits", {0, 15}, 16, {{0, 16}}},
        {"a gap one byte too long", {0, 16}, 16, {{0, 1}, {16, 1}}},
        {"a gap that saves no line is left out",
         joined(range(0, 9), range(20, 29)),
         16,
         {{0, 10}, {20, 10}}},
        {"a gap taken in would split the next run for nothing",
         joined(range(0, 3), range(8, 23)),
         16,
         {{0, 4}, {8, 16}}},
        {"a gap taken in where it takes a long run's head",
         joined(range(0, 3), range(6, 29)),
         16,
         {{0, 16}, {16, 14}}},
        {"a long run split where taking the gap saves nothing",
         joined(range(0, 3), range(6, 33)),
         16,
         {{0, 4}, {6, 16}, {22, 12}}},
        {"one byte a line", {1, 2, 4}, 1, {{1, 1}, {2, 1}, {4, 1}}},
        {"the last offsets of a file of 4 GiB", {0xFFFFFFFEu, 0xFFFFFFFFu}, 16, {{0xFFFFFFFEu, 2}}},
    };
    for (const Case& c : cases) {
        // Adds the case's description to any failure below, since the failing line is the same for
        // the whole table.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(planPatchLines(c.changed, c.maxBytes), c.expected);
    }
}

// Taking as much as fits, line after line, gives the fewest lines: what the plan must match.
std::size_t fewestLines(const std::vector<std::uint32_t>& changed, std::uint32_t maxBytes) {
    // Each pass of the outer loop is one line, which starts at the first change not yet taken. For
    // changes 0 and 16 with a limit of 16, the first line reaches up to but not including 16, so
    // the second change opens another line and the result is 2. An empty list gives 0.
    std::size_t lines = 0;
    for (std::size_t i = 0; i < changed.size(); ++lines) {
        // The sum is made in 64 bits because an offset near 0xFFFFFFFF plus maxBytes would wrap in
        // 32 bits. maxBytes must be at least 1: with 0 no change would lie below reach, and the
        // outer loop would never advance.
        const std::uint64_t reach = std::uint64_t(changed[i]) + maxBytes;
        while (i < changed.size() && changed[i] < reach)
            ++i;
    }
    return lines;
}

// Checks properties of the plan instead of a fixed result: as many lines as the greedy count, none
// longer than the limit, each beginning and ending at a change, and no change left over.
TEST(DiffPlanTest, RandomChangesAreCoveredExactlyInTheFewestLines) {
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // Limits run from 1 to 24, so lines that hold a single byte are tried too.
        const std::uint32_t maxBytes = 1 + random() % 24;
        std::vector<std::uint32_t> changed;
        // Steps are either 1 to 2 or 1 to 40, which mixes dense runs with wide gaps. Each step is
        // at least 1, so the offsets rise strictly without duplicates, and the start below 8 means
        // that the list is never empty.
        for (std::uint32_t at = random() % 8; at < 600;
             at += 1 + random() % (random() % 2 ? 2 : 40)) {
            changed.push_back(at);
        }
        const std::vector<PlannedLine> plan = planPatchLines(changed, maxBytes);
        EXPECT_EQ(plan.size(), fewestLines(changed, maxBytes));
        std::size_t next = 0;  // the first change not yet covered
        for (const PlannedLine& line : plan) {
            // Must stop the test, not just record a failure: a surplus line would make the next
            // check read past the end of changed.
            ASSERT_LT(next, changed.size());
            EXPECT_EQ(line.offset, changed[next]) << "a line starts at a change";
            EXPECT_LE(line.size, maxBytes);
            // Passes over the changes inside this line, so that next stands at the first change
            // behind it. The offsets stay far below 4 GiB here, so the 32-bit sum cannot wrap.
            while (next < changed.size() && changed[next] < line.offset + line.size)
                ++next;
            EXPECT_EQ(changed[next - 1], line.offset + line.size - 1) << "and ends at one";
        }
        // Holds only if the last line reached the last change; a plan that stops early would pass
        // each check in the loop.
        EXPECT_EQ(next, changed.size());
    }
}

class DiffTest : public testing_support::CommandLineFixture {
protected:
    DiffTest() { testing_support::recordedMessages().clear(); }

    // The patch file's section applied to `original` by the engine: the new file's bytes, or
    // the engine's messages when it fails.
    std::string applied(const std::string& original, const std::string& patchText,
                        const char* section) {
        writeFile("Target.exe", original);
        writeFile("section.ini", patchText);
        const JobOutcome patcher =
            testing_support::runPatcher("Target.exe", "section.ini", section);
        if (!patcher.succeeded())
            return ::testing::PrintToString(testing_support::recordedMessages());
        const std::string made = readFile(patcher.newFile.c_str());
        std::remove(patcher.newFile.c_str());
        return made;
    }
};

// A patched copy of `original` with changes of every kind: single bytes, runs shorter and
// longer than a line, gaps short and long, the first and last byte.
std::string randomlyPatched(const std::string& original, std::mt19937& random,
                            std::uint32_t maxBytes) {
    std::string patched = original;
    const std::size_t size = patched.size();
    // Sets how far apart the changes can lie: with density 4 and maxBytes 16, a gap is 0 to 64
    // bytes long.
    const std::size_t density = 1 + random() % 4;
    for (std::size_t at = random() % 3; at < size;) {
        // About one change in three is a run of up to three full lines; the others are single
        // bytes.
        const std::size_t run = random() % 3 == 0 ? 1 + random() % (3 * maxBytes) : 1;
        for (std::size_t k = at; k < at + run && k < size; ++k) {
            // The value XORed in is 1 to 255 and never 0, so each byte chosen here really differs
            // from the original.
            patched[k] = static_cast<char>(patched[k] ^ (1 + random() % 255));
        }
        at += run + random() % (density * maxBytes + 1);
    }
    // This can also undo a change: if the loop had XORed the last byte with 0xFF, inverting it
    // gives the original value back. original must not be empty, as back() needs a byte.
    if (random() % 2) patched.back() = static_cast<char>(~patched.back());
    return patched;
}

// Takes each pair the whole way round: diff writes a section, the engine applies it to the
// original, and the result must be the patched file. The lint command must then accept the same
// section without a word.
TEST_F(DiffTest, RandomPairsMakeSectionsThatPatchTheOriginalIntoThePatchedFile) {
    // Fixed seeds, so that a failure can be run again.
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // The seed picks the limit in turn: seed 1 gives 3, seed 2 gives 16, seed 3 gives 64 and
        // seed 4 gives 1.
        const std::uint32_t maxBytes = std::vector<std::uint32_t>{1, 3, 16, 64}[seed % 4];
        // Between 1 and 4000 bytes, never empty, as randomlyPatched() requires.
        std::string original(1 + random() % 4000, '\0');
        for (char& c : original)
            c = static_cast<char>(random());
        const std::string patched = randomlyPatched(original, random, maxBytes);
        // The pair can come out equal, for instance when a file of one byte has its first change
        // placed at offset 1. Diff then reports identical files on standard error, which the
        // checks below do not allow.
        if (patched == original) continue;
        writeFile("a.bin", original);
        writeFile("b.bin", patched);

        const CliRun diff = runKesmoraPatch(
            {"diff", "a.bin", "b.bin", "--section", "T", "--max-bytes", std::to_string(maxBytes)});
        ASSERT_EQ(diff.status, 0) << diff.err;
        EXPECT_EQ(diff.err, "");
        EXPECT_EQ(applied(original, diff.out, "T"), patched);

        const CliRun lint = runKesmoraPatch({"lint", "section.ini"});
        EXPECT_EQ(lint.out, "");
        EXPECT_EQ(lint.status, 0);
    }
}

TEST_F(DiffTest, WritesOffsetsOfEightDigitsAndAtMostNBytesALine) {
    // Every byte is 0x11, so in the expected lines any original byte reads 11 and a gap taken in
    // shows as the same 11s on both sides.
    std::string original(0x30, '\x11');
    std::string patched = original;
    patched.replace(0x02, 1, "\xAB");
    patched.replace(0x10, 5, "\x01\x02\x03\x04\x05");
    patched.replace(0x2F, 1, "\xEE");
    writeFile("a.bin", original);
    writeFile("b.bin", patched);
    struct Case {
        Args options;
        std::string expected;
    };
    // The changes at 0x02 and at 0x10 to 0x14 span 0x14 - 0x02 + 1 = 19 bytes, so a limit of 18
    // keeps them on two lines and 19 joins them. The joined line holds AB, 13 unchanged bytes (26
    // digits) and the run of five. Without --section no header is written.
    const Case cases[] = {
        {{},
         "00000002 1 11 AB\n"
         "00000010 5 1111111111 0102030405\n"
         "0000002F 1 11 EE\n"},
        {{"--max-bytes", "3", "--section", "My Sec"},
         "[My Sec]\n"
         "00000002 1 11 AB\n"
         "00000010 3 111111 010203\n"
         "00000013 2 1111 0405\n"
         "0000002F 1 11 EE\n"},
        {{"-m", "18", "-s", "S"},  // taking the gap in saves no line
         "[S]\n"
         "00000002 1 11 AB\n"
         "00000010 5 1111111111 0102030405\n"
         "0000002F 1 11 EE\n"},
        {{"-m", "19", "-s", "S"},  // it does
         "[S]\n"
         "00000002 19 " +
             std::string(38, '1') + " AB" + std::string(26, '1') +
             "0102030405\n"
             "0000002F 1 11 EE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.options));
        Args args{"diff", "a.bin", "b.bin"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = runKesmoraPatch(args);
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.status, 0);
    }
}

TEST_F(DiffTest, FilesThatCannotBeComparedFail) {
    writeFile("a.bin", "abcd");
    writeFile("b.bin", "abcde");
    writeFile("c.bin", "abcd");
    testing_support::expectRuns({
        {{"diff", "a.bin", "b.bin"},
         "",
         "a.bin is 4 bytes and b.bin is 5 bytes: a patch cannot change a file's size\n",
         1},
        {{"diff", "b.bin", "a.bin"},
         "",
         "b.bin is 5 bytes and a.bin is 4 bytes: a patch cannot change a file's size\n",
         1},
        {{"diff", "a.bin", "none.bin"}, "", "Could not find file: none.bin\n", 1},
        {{"diff", "none.bin", "a.bin"}, "", "Could not find file: none.bin\n", 1},
        {{"diff", "a.bin", "c.bin", "-s", "S"},
         "[S]\n",
         "a.bin and c.bin are identical: there are no patch lines\n",
         0},
    });
}

// Each read that fails is told with the file that it failed in, and nothing is written.
TEST_F(DiffTest, AFailedReadNamesItsFile) {
    writeFile("a.bin", "abcd");
    writeFile("b.bin", "abce");
    const std::string reason = std::strerror(EIO);
    std::vector<std::string> told;
    for (int n = 1;; ++n) {
        int reads = 0;
        CliRun run;
        {
            const testing_support::ScopedIoFaultHook hook(
                [&](IoCall call) { return call == IoCall::read && ++reads == n ? EIO : 0; });
            run = runKesmoraPatch({"diff", "a.bin", "b.bin"});
        }
        if (reads < n) break;
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        told.push_back(run.err);
    }
    EXPECT_EQ(told, (std::vector<std::string>{"Error reading a.bin: " + reason + "\n",
                                              "Error reading b.bin: " + reason + "\n"}));
}

// --output: the lines go to the file, byte for byte in single bytes, the header in the code
// page's bytes on Windows (as the dialog's edit box gives a name typed there), replacing what
// the file held; the messages stay on standard error. A diff that fails writes no file, and a
// file that cannot be written fails with the reason.
TEST_F(DiffTest, OutputGoesToAFileInSingleBytes) {
    // The system's own words for a file made in a folder that is not there.
    const std::string kNoFolder = StagedFile().createToReplace("missing/out.ini").reason();
    // An empty reason would make the expected message below end in nothing, and the test could
    // then pass without any reason being shown.
    ASSERT_NE(kNoFolder, "");
    writeFile("a.bin", std::string(0x20, '\x11'));
    // 16 + 1 + 15 bytes, the same size as a.bin, with the one change at offset 0x10.
    writeFile("b.bin", std::string(0x10, '\x11') + "\x22" + std::string(0x0F, '\x11'));
    writeFile("c.bin", std::string(0x20, '\x11'));
    const std::string utf8 = "\xC3\x84rger";
    std::string header;
    ASSERT_TRUE(toPlatformBytes(utf8, header));
    // Longer than the new content, so a file overwritten without being cut would show a tail of
    // x's.
    writeFile("out.ini", std::string(200, 'x'));
    testing_support::expectRuns({
        {{"diff", "a.bin", "b.bin", "-s", utf8, "-o", "out.ini"}, "", "", 0},
    });
    EXPECT_EQ(readFile("out.ini"), "[" + header + "]\n00000010 1 11 22\n");
    // The option may also stand before the file names. Identical files still produce an output
    // file, which holds the header alone.
    testing_support::expectRuns({
        {{"diff", "--output", "same.ini", "a.bin", "c.bin", "-s", "S"},
         "",
         "a.bin and c.bin are identical: there are no patch lines\n",
         0},
        {{"diff", "a.bin", "b.bin", "-o", "missing/out.ini"},
         "",
         "Cannot write missing/out.ini: " + kNoFolder + "\n",
         1},
        {{"diff", "a.bin", "none.bin", "-o", "none.ini"}, "", "Could not find file: none.bin\n", 1},
    });
    EXPECT_EQ(readFile("same.ini"), "[S]\n");
    EXPECT_FALSE(testing_support::exists("none.ini"));
}

// --output puts its lines on stable storage before they take the file's name: a crash just
// after the run cannot leave the name on an empty file.
TEST_F(DiffTest, OutputIsSyncedBeforeItTakesTheName) {
    writeFile("a.bin", std::string(0x20, '\x11'));
    writeFile("b.bin", std::string(0x10, '\x11') + "\x22" + std::string(0x0F, '\x11'));
    writeFile("out.ini", "old\n");
    testing_support::CallSequence calls;
    {
        const testing_support::ScopedIoFaultHook hook(
            [&calls](IoCall call) { return calls(call); });
        ASSERT_EQ(runKesmoraPatch({"diff", "a.bin", "b.bin", "-o", "out.ini"}).status, 0);
    }
    const std::vector<IoCall>& order = calls.calls();
    const auto named = std::find(order.begin(), order.end(), IoCall::name);
    ASSERT_NE(named, order.end());
    const auto lastWrite =
        std::find(std::make_reverse_iterator(named), order.rend(), IoCall::write);
    ASSERT_NE(lastWrite, order.rend());
    EXPECT_NE(std::find(lastWrite.base(), named, IoCall::sync), named)
        << "no sync between the last write and the name";
    EXPECT_EQ(readFile("out.ini"), "00000010 1 11 22\n");
}

#if !defined(_WIN32)
// A file's mode in octal ("4755"), setuid, setgid and sticky bits included.
std::string modeOf(const std::string& path) {
    std::ostringstream mode;
    mode << std::oct << static_cast<unsigned>(std::filesystem::status(path).permissions());
    return mode.str();
}

void setMode(const std::string& path, const char* mode) {
    std::filesystem::permissions(path, std::filesystem::perms(std::stoul(mode, nullptr, 8)));
}

// --output replaces a file as an editor saves it: with its mode, setuid, setgid and sticky bits
// included, and through a symbolic link, whose file takes the lines in its own folder while the
// link stays a link. A relative link leads from the link's own folder, as the system reads it.
TEST_F(DiffTest, OutputKeepsWhatItReplaces) {
    namespace fs = std::filesystem;
    writeFile("a.bin", std::string(0x20, '\x11'));
    writeFile("b.bin", std::string(0x10, '\x11') + "\x22" + std::string(0x0F, '\x11'));
    const std::string lines = "00000010 1 11 22\n";
    fs::create_directory("data");
    fs::create_directory("links");
    const struct {
        const char* what;
        const char* output;
        const char* link;  // made at `output` first, leading here; null: none
        const char* file;  // where the lines land
        const char* mode;  // of the file before and after; null: there is no file before
    } cases[] = {
        {"a file of mode 0600", "private.ini", nullptr, "private.ini", "600"},
        {"a file of mode 0640", "shared.ini", nullptr, "shared.ini", "640"},
        {"setuid", "setuid.ini", nullptr, "setuid.ini", "4755"},
        {"setgid", "setgid.ini", nullptr, "setgid.ini", "2750"},
        {"sticky", "sticky.ini", nullptr, "sticky.ini", "1644"},
        {"a link into another folder", "link.ini", "data/target.ini", "data/target.ini", "6711"},
        {"a link to a link", "twice.ini", "link2.ini", "data/deep.ini", "644"},
        {"a link to a file not there yet", "dangling.ini", "data/new.ini", "data/new.ini", nullptr},
        // Read from the working folder instead, these would lead to ./rel.ini and ./made.ini.
        {"a relative link in another folder", "links/rel-link.ini", "rel.ini", "links/rel.ini",
         "600"},
        {"a relative link in another folder, to a file not there yet", "links/new-link.ini",
         "made.ini", "links/made.ini", nullptr},
    };
    fs::create_symlink("data/deep.ini", "link2.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.link) fs::create_symlink(c.link, c.output);
        if (c.mode) {
            writeFile(c.file, "old\n");
            setMode(c.file, c.mode);
        }
        ASSERT_EQ(runKesmoraPatch({"diff", "a.bin", "b.bin", "-o", c.output}).status, 0);
        EXPECT_EQ(readFile(c.file), lines);
        if (c.mode) {
            EXPECT_EQ(modeOf(c.file), c.mode);
        }
        EXPECT_EQ(fs::is_symlink(c.output), c.link != nullptr);
        if (c.link) {
            EXPECT_EQ(fs::read_symlink(c.output), c.link);
        }
    }
    EXPECT_EQ(testing_support::namesIn("links"),
              (std::vector<std::string>{"made.ini", "new-link.ini", "rel-link.ini", "rel.ini"}));
    EXPECT_FALSE(testing_support::exists("rel.ini"));
    EXPECT_FALSE(testing_support::exists("made.ini"));
    // Nothing unfinished is left anywhere.
    for (const char* where : {".", "data"}) {
        for (const std::string& name : testing_support::namesIn(where)) {
            EXPECT_EQ(name.find("unfinished"), std::string::npos) << name;
        }
    }
}

// The setuid and setgid bits survive a user without privilege, for whom the system takes them
// away from a file at every write: the mode is given once the lines are written.
TEST_F(DiffTest, OutputKeepsSetuidAndSetgidForAUserWithoutPrivilege) {
    namespace fs = std::filesystem;
    writeFile("a.bin", std::string(0x20, '\x11'));
    writeFile("b.bin", std::string(0x10, '\x11') + "\x22" + std::string(0x0F, '\x11'));
    const fs::perms folderPerms = fs::status(".").permissions();
    fs::permissions(".", fs::perms::all);
    const testing_support::ChildOutcome outcome = testing_support::runInChild([] {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
            return testing_support::skipChild("cannot become an unprivileged user");
        }
        // Made by the user itself, whose group is the file's: it may set both bits.
        writeFile("out.ini", "old\n");
        setMode("out.ini", "6755");
        const CliRun run = runKesmoraPatch({"diff", "a.bin", "b.bin", "-o", "out.ini"});
        testing_support::recordMessage("%d %s", run.status, run.err.c_str());
        return 0;
    });
    fs::permissions(".", folderPerms);
    if (outcome.skipped()) GTEST_SKIP() << outcome.messages[0];
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.messages, std::vector<std::string>{"0 "});
    EXPECT_EQ(readFile("out.ini"), "00000010 1 11 22\n");
    EXPECT_EQ(modeOf("out.ini"), "6755");
}

// Where --output cannot take its file's place, the file stays exactly as it was, named with
// the system's reason: a loop of links, or more links than the system follows, refused as an
// open refuses them, and a mode that cannot be given.
TEST_F(DiffTest, OutputThatCannotReplaceItsFileLeavesItAsItWas) {
    namespace fs = std::filesystem;
    writeFile("a.bin", std::string(0x20, '\x11'));
    writeFile("b.bin", std::string(0x10, '\x11') + "\x22" + std::string(0x0F, '\x11'));
    writeFile("out.ini", "old\n");
    setMode("out.ini", "640");
    fs::create_symlink("loop-b.ini", "loop-a.ini");
    fs::create_symlink("loop-a.ini", "loop-b.ini");
    fs::create_symlink("self.ini", "self.ini");
    // The system's reason for not opening `path` to write, or "" when it opens.
    const auto refusal = [](const std::string& path) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0666);
        if (fd < 0) return std::string(std::strerror(errno));
        ::close(fd);
        return std::string();
    };
    // A chain of links to out.ini, one link longer than the system follows.
    std::string longest = "out.ini";
    while (refusal(longest).empty()) {
        ASSERT_LT(longest.size(), 300u) << "the system follows any number of links";
        const std::string next = longest + "+";
        fs::create_symlink(longest, next);
        longest = next;
    }
    const std::string followed = longest.substr(0, longest.size() - 1);
    const struct {
        std::string output;
        bool modeRefused;  // the change of mode fails with EPERM
        std::string reason;
    } cases[] = {
        {"loop-a.ini", false, refusal("loop-a.ini")},  // a loop of two links
        {"self.ini", false, refusal("self.ini")},      // a link to itself
        {longest, false, refusal(longest)},            // more links than are followed
        {"out.ini", true, std::strerror(EPERM)},
        {followed, true, std::strerror(EPERM)},  // as many links as are followed
    };
    const std::vector<std::string> names = testing_support::namesIn(".");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        ASSERT_NE(c.reason, "");
        const bool link = fs::is_symlink(c.output);
        const fs::path linkText = link ? fs::read_symlink(c.output) : fs::path();
        CliRun run;
        {
            const testing_support::ScopedIoFaultHook hook(
                [&c](IoCall call) { return c.modeRefused && call == IoCall::chmod ? EPERM : 0; });
            run = runKesmoraPatch({"diff", "a.bin", "b.bin", "-o", c.output});
        }
        EXPECT_EQ(run.err, "Cannot write " + c.output + ": " + c.reason + "\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 1);
        ASSERT_EQ(fs::is_symlink(c.output), link);
        if (link) {
            EXPECT_EQ(fs::read_symlink(c.output), linkText);
        }
        EXPECT_EQ(readFile("out.ini"), "old\n");
        EXPECT_EQ(modeOf("out.ini"), "640");
        EXPECT_EQ(testing_support::namesIn("."), names);
    }
}
#endif

// --output never replaces one of the files that diff reads, however the path names it: the
// run fails before anything is written. A copy with the same bytes is another file.
TEST_F(DiffTest, OutputThatNamesAnInputIsRefused) {
    folder.startOver(0);
    const std::string original = sample::targetBytes(0);
    std::string patched = original;
    patched[0x10] = static_cast<char>(~patched[0x10]);
    writeFile("b.bin", patched);
    writeFile("copy.bin", patched);
    std::filesystem::create_directory("sub");
    std::filesystem::create_hard_link("b.bin", "sub/link.bin");
    const std::string offsets = readFile("customOffsets.ini");
    const Args withoutEdits{"--section", "US 1.02D", "--without-edits", "--offsets",
                            "customOffsets.ini"};
    struct Case {
        std::string output;
        Args more;
        std::string input;
    };
    const Case cases[] = {
        {"Kesmora.exe", {}, "Kesmora.exe"},
        {"b.bin", {}, "b.bin"},
        {"./sub/../b.bin", {}, "b.bin"},
        {"sub/link.bin", {}, "b.bin"},
#if defined(_WIN32)
        {"KESMORA.EXE", {}, "Kesmora.exe"},
#endif
        {"customOffsets.ini", withoutEdits, "customOffsets.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        Args args{"diff", "Kesmora.exe", "b.bin", "-o", c.output};
        args.insert(args.end(), c.more.begin(), c.more.end());
        const CliRun run = runKesmoraPatch(args);
        EXPECT_EQ(run.err, "--output " + c.output + " names " + c.input +
                               ", which diff reads: give it another file\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.status, 1);
        // Not EXPECT_EQ: a failure would print the whole executable.
        EXPECT_TRUE(readFile("Kesmora.exe") == original);
        EXPECT_TRUE(readFile("b.bin") == patched);
        EXPECT_EQ(readFile("customOffsets.ini"), offsets);
    }
    const CliRun toCopy = runKesmoraPatch({"diff", "Kesmora.exe", "b.bin", "-o", "copy.bin"});
    EXPECT_EQ(toCopy.status, 0) << toCopy.err;
    const auto hexOf = [](char byte) {
        const auto value = static_cast<unsigned char>(byte);
        return hexText(&value, 1);
    };
    EXPECT_EQ(readFile("copy.bin"),
              "00000010 1 " + hexOf(original[0x10]) + " " + hexOf(patched[0x10]) + "\n");
}

// A file of more than 4 GiB cannot be patched: its size is enough to say so, without reading.
#if !defined(_WIN32)
TEST_F(DiffTest, AFileLargerThan4GiBIsRefused) {
    writeFile("big.bin", "");
    std::filesystem::resize_file("big.bin", (std::uint64_t(1) << 32) + 1);
    const CliRun run = runKesmoraPatch({"diff", "big.bin", "big.bin"});
    EXPECT_EQ(run.err, "big.bin is larger than 4 GiB, past what a patch line's offset can reach\n");
    EXPECT_EQ(run.status, 1);
}
#endif

// A copy made by the job, with its edits taken out again, gives back the edition's main patch.
TEST_F(DiffTest, WithoutEditsTheSectionHoldsTheMainPatchAlone) {
    struct Case {
        int edition;
        Args options;
    };
    const Case cases[] = {
        {0, {}},
        {4, {}},                                  // Big5 has its own record 7
        {2, {"--offsets", "customOffsets.ini"}},  // GR moves its first three edits
    };
    for (const Case& c : cases) {
        const std::string section = sample::sectionName(c.edition);
        SCOPED_TRACE(section);
        folder.startOver(c.edition);
        const JobOutcome job = testing_support::runJobHere(Selections{3, c.edition, true, 60000});
        ASSERT_TRUE(job.succeeded());

        Args args{"diff", "Kesmora.exe", job.newFile, "--section", section, "--without-edits"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const CliRun run = runKesmoraPatch(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(applied(sample::targetBytes(c.edition), run.out, section.c_str()),
                  sample::mainPatchedBytes(c.edition));
        std::remove(job.newFile.c_str());
    }
}

TEST_F(DiffTest, WithoutEditsAnOffsetsSectionThatCannotBeReadFails) {
    folder.startOver(0);
    testing_support::expectRuns({{{"diff", "Kesmora.exe", "Kesmora.exe", "--section", "XX",
                                   "--without-edits", "--offsets", "customOffsets.ini"},
                                  "",
                                  "Unable to find version information in file "
                                  "\"customOffsets.ini\", section [XX]\n",
                                  1}});
}

}  // namespace
