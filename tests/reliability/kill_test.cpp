// Jobs on a large target killed at random instants, as a crash, a closed console or a power
// cut would stop them: whatever has a result's name afterwards is the complete result, and the
// target is as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "cli/run_cli.h"
#include "files/io_faults.h"
#include "files/staged_file.h"
#include "large_case.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kTargetSize = 128u << 20;
constexpr int kPatchLines = 4000;
// Jobs that a kill stops before they end, for each way of making the file.
constexpr int kKillsPerWay = 100;

// Whether the file at `path` holds exactly `bytes`, read a block at a time.
bool holds(const std::string& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(1 << 20);
    std::size_t at = 0;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::size_t got = static_cast<std::size_t>(in.gcount());
        if (at + got > bytes.size() || std::memcmp(block.data(), bytes.data() + at, got) != 0) {
            return false;
        }
        at += got;
    }
    return at == bytes.size();
}

struct Way {
    const char* what;
    bool refuseUnnamed;
};

// The job as kesmora-patch runs it, in a child process that makes its file `way`.
pid_t startJob(const std::string& folder, const Way& way) {
    return testing_support::startChild(folder, [&way] {
        if (way.refuseUnnamed) {
            setIoFaultHook(
                [](IoCall call) { return call == IoCall::openUnnamed ? EOPNOTSUPP : 0; });
        }
        const char* argv[] = {"kesmora-patch", "--edition", "us"};
        return runCli(3, argv, std::cout, std::cerr);
    });
}

struct Tally {
    int killed = 0, finished = 0, complete = 0, unfinishedSeen = 0;
};

class KillTest : public ::testing::Test {
protected:
    KillTest() : dir(testing_support::memoryTempBase()) {
        testing_support::LargeCase made =
            testing_support::writeLargeCase(dir.path().string(), kTargetSize, kPatchLines);
        target = std::move(made.target);
        expected = std::move(made.result);
        ::stat(exe().c_str(), &targetBefore);
    }

    std::string exe() const { return dir.file("Kesmora.exe"); }

    // Looks at what a job left: every file with a result's name must be the whole result.
    void inspect(Tally& tally) {
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (StagedFile::isUnfinishedName(name, "Kesmora.exe")) ++tally.unfinishedSeen;
            if (!testing_support::isResultName(name)) continue;
            EXPECT_TRUE(holds(entry.path().string(), expected)) << name << " is torn";
            ++tally.complete;
            fs::remove(entry.path());
        }
        struct stat now;
        ::stat(exe().c_str(), &now);
        EXPECT_EQ(now.st_size, targetBefore.st_size);
        EXPECT_EQ(now.st_mtim.tv_sec, targetBefore.st_mtim.tv_sec);
        EXPECT_EQ(now.st_mtim.tv_nsec, targetBefore.st_mtim.tv_nsec);
    }

    // Runs one whole job and returns how long it took, from its start to its end.
    Clock::duration wholeJob(const Way& way) {
        const Clock::time_point start = Clock::now();
        const pid_t job = startJob(dir.path().string(), way);
        int status = 0, signal = 0;
        EXPECT_TRUE(testing_support::waitForChild(job, status, signal));
        const Clock::duration took = Clock::now() - start;
        EXPECT_EQ(status, 0);
        Tally tally;
        inspect(tally);
        EXPECT_EQ(tally.complete, 1);
        return took;
    }

    testing_support::TempDir dir;
    std::string target, expected;
    struct stat targetBefore {};
};

TEST_F(KillTest, AJobKilledAtAnyInstantLeavesNoTornFile) {
    std::mt19937 random(20240611);
    const Way ways[] = {{"a file without a name", false}, {"a file with a temporary name", true}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        // A job's duration, as the median of the last three whole jobs: the machine's load
        // changes while the test runs, so it is measured again every few kills.
        std::vector<Clock::duration> recent = {wholeJob(way), wholeJob(way), wholeJob(way)};
        Clock::duration duration{};
        Tally tally;
        for (int i = 0; tally.killed < kKillsPerWay && i < 3 * kKillsPerWay; ++i) {
            if (i % 10 == 0) {
                if (i > 0) recent = {recent[1], recent[2], wholeJob(way)};
                std::vector<Clock::duration> sorted = recent;
                std::sort(sorted.begin(), sorted.end());
                duration = sorted[1];
            }
            // Up to a little past the end, so that the job's last steps get their share.
            const long long microseconds =
                std::chrono::duration_cast<std::chrono::microseconds>(duration).count();
            std::uniform_int_distribution<long long> instant(0, microseconds * 21 / 20);
            const pid_t job = startJob(dir.path().string(), way);
            std::this_thread::sleep_for(std::chrono::microseconds(instant(random)));
            ::kill(job, SIGKILL);
            int status = 0, signal = 0;
            if (testing_support::waitForChild(job, status, signal)) {
                EXPECT_EQ(status, 0);
                ++tally.finished;
            } else {
                EXPECT_EQ(signal, SIGKILL);
                ++tally.killed;
            }
            inspect(tally);
        }
        // The next job removes what killed jobs left unfinished, and still makes the result.
        const pid_t next = startJob(dir.path().string(), way);
        int status = 0, signal = 0;
        EXPECT_TRUE(testing_support::waitForChild(next, status, signal));
        Tally after;
        inspect(after);
        EXPECT_EQ(after.complete, 1);
        EXPECT_EQ(after.unfinishedSeen, 0);
        EXPECT_EQ(tally.killed, kKillsPerWay);
        std::printf(
            "%s: a job takes %lld ms; %d jobs killed, %d finished first; %d complete "
            "results, no torn one; after %d of them an unfinished file was there, for a "
            "later job to remove\n",
            way.what,
            static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(duration).count()),
            tally.killed, tally.finished, tally.complete, tally.unfinishedSeen);
    }
    EXPECT_TRUE(holds(exe(), target));
}

}  // namespace
