// kesmora-patch itself, under strace: every system call on files that a job makes fails once,
// the Nth call of each kind for every N, as a failing disk, a full disk or a pulled USB stick
// would fail it. And the order of what a successful job does at its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/staged_file.h"
#include "sample/sample_game.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;
using testing_support::readFile;
using testing_support::runProgram;
using Lines = std::vector<std::string>;

// The calls a job makes on files, by their names in the kernel.
const std::vector<std::string> kFileCalls = {
    "openat", "read",   "pread64",   "write", "pwrite64", "copy_file_range", "fsync",   "fdatasync",
    "close",  "linkat", "renameat2", "link",  "rename",   "unlink",          "unlinkat"};
const char kSuccessStart[] = "Patch successfully applied!";

std::string errorFor(const std::string& call) {
    return call == "write" || call == "pwrite64" || call == "copy_file_range" ? "ENOSPC" : "EIO";
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ",") + name;
    return text;
}

Lines linesOf(const std::string& text) {
    Lines lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string callOf(const std::string& line) {
    return line.substr(0, line.find('('));
}

std::size_t occurrences(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

// A way for the job to make its file: without a name, or (when strace fails the unnamed
// open) under a temporary name.
struct Way {
    const char* what;
    long unnamedOpen;  // the number of the openat that makes the unnamed file, to fail; or 0
};

class StraceFaultTest : public ::testing::Test {
protected:
    StraceFaultTest() : dir(testing_support::memoryTempBase()) {
        EXPECT_TRUE(sample::writeSampleGame(dir.path().string(), 0));
        target = sample::targetBytes(0);
        mainOnly = sample::mainPatchedBytes(0);
        // Detected as US 1.02D, at 1024x768 with the world map as it is: of the edits only
        // record 7 changes the file.
        full = mainOnly;
        full.replace(sample::editOffsets(0)[7], 3, "\xE8\x16\x8D");
    }

    // Runs the job under strace with `options`; strace's trace goes to `traceFile`.
    ProgramRun job(const std::vector<std::string>& options,
                   const std::string& traceFile = "/dev/null") {
        std::vector<std::string> argv = {STRACE_PROGRAM, "-o", traceFile};
        argv.insert(argv.end(), options.begin(), options.end());
        argv.push_back(KESMORA_PATCH);
        return runProgram(argv, dir.path().string());
    }

    // What a job killed earlier left behind: each job removes it before it makes its file.
    void leaveUnfinishedFile() {
        testing_support::writeFile(dir.file("Kesmora.exe.unfinished-crash0.tmp"), "half");
    }

    // The trace of a clean job that makes its file `way`, tracing `calls`.
    Lines cleanTrace(const Way& way, const std::vector<std::string>& calls,
                     const std::vector<std::string>& more = {}) {
        std::vector<std::string> options = {"-e", "trace=" + joined(calls)};
        options.insert(options.end(), more.begin(), more.end());
        if (way.unnamedOpen > 0) {
            options.insert(options.end(), {"-e", "inject=openat:error=EOPNOTSUPP:when=" +
                                                     std::to_string(way.unnamedOpen)});
        }
        const std::string trace = dir.file("trace");
        leaveUnfinishedFile();
        const ProgramRun run = job(options, trace);
        EXPECT_TRUE(run.exited && run.status == 0) << run.err;
        EXPECT_EQ(readFile(dir.file("Kesmora.exe.000.exe")), full);
        const Lines lines = linesOf(readFile(trace));
        fs::remove(trace);
        fs::remove(dir.file("Kesmora.exe.000.exe"));
        return lines;
    }

    // The folder's files with a result's name, and how many unfinished ones there are.
    std::map<std::string, std::string> results(std::size_t& unfinished) const {
        std::map<std::string, std::string> found;
        unfinished = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (StagedFile::isUnfinishedName(name, "Kesmora.exe")) ++unfinished;
            if (testing_support::isResultName(name)) {
                found[name] = readFile(entry.path().string());
            }
        }
        return found;
    }

    // The number of the openat that makes the unnamed file, in a clean job: the last one with
    // O_TMPFILE, since the command line's check before the job may probe the folder with one.
    long unnamedOpenNumber() {
        long number = 0, unnamed = 0;
        for (const std::string& line : cleanTrace(Way{"", 0}, {"openat"})) {
            if (callOf(line) != "openat") continue;
            ++number;
            if (line.find("O_TMPFILE") != std::string::npos) unnamed = number;
        }
        return unnamed;
    }

    testing_support::TempDir dir;
    std::string target, mainOnly, full;
};

TEST_F(StraceFaultTest, EveryFileCallFailedOnceLeavesNoTornFileAndNoFalseSuccess) {
    const long unnamedOpen = unnamedOpenNumber();
    ASSERT_GT(unnamedOpen, 0) << "a job makes its file without a name here";
    const Way ways[] = {{"a file without a name", 0},
                        {"a file with a temporary name", unnamedOpen}};
    // For each kind of call: the jobs in which one call of that kind failed, and how many of
    // them failed with a message (the rest succeeded with the complete file).
    std::map<std::string, std::pair<int, int>> tally;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        std::map<std::string, long> counts;
        for (const std::string& line : cleanTrace(way, kFileCalls)) {
            if (line.rfind("+++", 0) != 0 && line.rfind("---", 0) != 0) ++counts[callOf(line)];
        }
        EXPECT_GE(counts["fsync"], 2) << "the file and its folder";
        EXPECT_EQ(counts[way.unnamedOpen ? "renameat2" : "linkat"], 1);
        EXPECT_EQ(counts["unlink"], 1) << "of the unfinished file";

        for (const auto& [call, count] : counts) {
            for (long n = 1; n <= count; ++n) {
                SCOPED_TRACE(call + " number " + std::to_string(n));
                std::vector<std::string> options;
                std::string inject = "inject=" + call + ":error=" + errorFor(call) + ":when=";
                if (way.unnamedOpen && call == "openat") {
                    // One rule per call: the unnamed open and the Nth one, by a step between them.
                    const long first = std::min(n, way.unnamedOpen),
                               last = std::max(n, way.unnamedOpen);
                    inject += std::to_string(first) + ".." + std::to_string(last) + "+" +
                              std::to_string(std::max(last - first, 1L));
                    options = {"-e", "trace=openat", "-e", inject};
                } else {
                    inject += std::to_string(n);
                    options = {"-e", "trace=" + call + (way.unnamedOpen ? ",openat" : ""), "-e",
                               inject};
                    if (way.unnamedOpen) {
                        options.insert(options.end(),
                                       {"-e", "inject=openat:error=EOPNOTSUPP:when=" +
                                                  std::to_string(way.unnamedOpen)});
                    }
                }
                leaveUnfinishedFile();
                const ProgramRun run = job(options);
                ++tally[call].first;
                ASSERT_TRUE(run.exited) << "ended by signal " << run.signal;
                std::size_t unfinished = 0;
                const std::map<std::string, std::string> files = results(unfinished);
                EXPECT_EQ(readFile(dir.file("Kesmora.exe")), target);
                EXPECT_LE(files.size(), 1u);
                for (const auto& [name, bytes] : files) {
                    EXPECT_TRUE(bytes == target || bytes == mainOnly || bytes == full)
                        << name << " is torn";
                }
                EXPECT_LE(occurrences(run.out, kSuccessStart), 1u);
                // Every patch of [US 1.02D] matches the sample (those of the other editions do
                // not): a failed read must never pass for a mismatch.
                EXPECT_EQ(occurrences(run.err, "did not match") +
                              occurrences(run.err, "[US 1.02D] patch") +
                              occurrences(run.err, "[US 1.02D] edit"),
                          0u)
                    << run.err;
                if (run.status == 0) {
                    ASSERT_EQ(files.count("Kesmora.exe.000.exe"), 1u) << run.err;
                    EXPECT_EQ(files.at("Kesmora.exe.000.exe"), full);
                } else {
                    ++tally[call].second;
                    EXPECT_EQ(occurrences(run.out, kSuccessStart), 0u) << run.out;
                }
                for (const auto& file : files)
                    fs::remove(dir.file(file.first));
                if (unfinished > 0) {
                    // What a failed job could not remove, the next one does.
                    const ProgramRun next = runProgram({KESMORA_PATCH}, dir.path().string());
                    EXPECT_EQ(next.status, 0) << next.err;
                    results(unfinished);
                    EXPECT_EQ(unfinished, 0u);
                    fs::remove(dir.file("Kesmora.exe.000.exe"));
                }
            }
        }
    }
    for (const auto& [call, jobs] : tally) {
        std::printf(
            "%s failed once in %d jobs: %d failed with a message, %d succeeded with the "
            "complete file\n",
            call.c_str(), jobs.first, jobs.second, jobs.first - jobs.second);
    }
}

// A kernel copy that copies nothing (as over a file system whose files it cannot copy, or a
// file whose size the kernel does not know) leaves the whole file to the block copy: never an
// empty copy.
TEST_F(StraceFaultTest, AKernelCopyThatCopiesNothingLeavesTheFileToTheBlockCopy) {
    const ProgramRun run =
        job({"-e", "trace=copy_file_range", "-e", "inject=copy_file_range:retval=0"});
    ASSERT_TRUE(run.exited && run.status == 0) << run.err;
    EXPECT_EQ(readFile(dir.file("Kesmora.exe.000.exe")), full);
}

// From the trace of successful jobs: the data of the file is synced, then the file is named,
// then the folder that holds the name is synced, and only then does the success message go
// out.
TEST_F(StraceFaultTest, TheSuccessMessageFollowsTheSyncOfTheFileAndOfItsFolder) {
    const std::string folder = fs::canonical(dir.path()).string();
    const Way ways[] = {{"a file without a name", 0},
                        {"a file with a temporary name", unnamedOpenNumber()}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const Lines lines = cleanTrace(
            way, {"openat", "fsync", "fdatasync", "linkat", "renameat2", "write"}, {"-y"});
        const auto find = [&lines](const std::function<bool(const std::string&)>& match,
                                   std::size_t from) {
            for (std::size_t i = from; i < lines.size(); ++i) {
                if (match(lines[i])) return i;
            }
            return lines.size();
        };
        const std::size_t success = find(
            [](const std::string& l) {
                return l.rfind("write(1", 0) == 0 && l.find(kSuccessStart) != std::string::npos;
            },
            0);
        const std::size_t named = find(
            [](const std::string& l) {
                return (callOf(l) == "linkat" || callOf(l) == "renameat2") &&
                       l.find("\"Kesmora.exe.000.exe\"") != std::string::npos;
            },
            0);
        ASSERT_LT(success, lines.size());
        ASSERT_LT(named, success);
        // The last sync before the name is the file's own, not the folder's.
        std::size_t fileSync = lines.size();
        for (std::size_t i = 0; i < named; ++i) {
            const std::string call = callOf(lines[i]);
            if (call == "fsync" || call == "fdatasync") fileSync = i;
        }
        ASSERT_LT(fileSync, named);
        EXPECT_EQ(lines[fileSync].find("<" + folder + ">"), std::string::npos) << lines[fileSync];
        const std::size_t folderSync = find(
            [&folder](const std::string& l) {
                return callOf(l) == "fsync" && l.find("<" + folder + ">") != std::string::npos;
            },
            named);
        EXPECT_GT(folderSync, named);
        EXPECT_LT(folderSync, success);
        if (way.unnamedOpen) {
            EXPECT_NE(lines[named].find("Kesmora.exe.unfinished-"), std::string::npos)
                << lines[named];
            EXPECT_NE(lines[named].find("RENAME_NOREPLACE"), std::string::npos) << lines[named];
        } else {
            EXPECT_NE(lines[named].find("/proc/self/fd/"), std::string::npos) << lines[named];
        }
    }
}

}  // namespace

namespace {

// Each of the job's three files is opened once, whatever the command does with them: the job
// copies the target through the opening that its check made, and what follows a failure (the
// explanation, the hints) reads what the check read.
TEST_F(StraceFaultTest, EachFileIsOpenedOnceWhateverTheCommand) {
    const struct {
        std::vector<std::string> args;
        std::size_t targetOpens;
    } commands[] = {
        {{"-E", "gr"}, 1},  // a mismatch, its explanation and the hints
        {{}, 1},            // detection, then the job
        {{"-n"}, 1},
        {{"--list-editions"}, 1},
        {{"identify", "Kesmora.exe"}, 1},
        {{"lint", "--exe", "Kesmora.exe"}, 1},
        {{"lint"}, 0},
    };
    const std::string trace = dir.file("trace");
    for (const auto& command : commands) {
        SCOPED_TRACE(::testing::PrintToString(command.args));
        std::vector<std::string> argv = {STRACE_PROGRAM, "-f",  "-e",         "trace=openat,open",
                                         "-o",           trace, KESMORA_PATCH};
        argv.insert(argv.end(), command.args.begin(), command.args.end());
        const ProgramRun run = runProgram(argv, dir.path().string());
        ASSERT_TRUE(run.exited) << run.err;
        const std::string opens = readFile(trace);
        EXPECT_EQ(occurrences(opens, "\"Kesmora.exe\""), command.targetOpens) << opens;
        EXPECT_EQ(occurrences(opens, "\"patchData.ini\""), 1u) << opens;
        EXPECT_EQ(occurrences(opens, "\"customOffsets.ini\""), 1u) << opens;
        fs::remove(trace);
        fs::remove(dir.file("Kesmora.exe.000.exe"));
    }
}

}  // namespace
