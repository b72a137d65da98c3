// Sixteen kesmora-patch processes started at the same instant in one game folder, round after
// round: each makes a file of its own under a name of its own, and none fails because another
// took a name first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/staged_file.h"
#include "sample/sample_game.h"
#include "support/test_files.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;

constexpr int kJobs = 16;
constexpr int kRounds = 10;

struct Started {
    pid_t pid = -1;
    std::string out, err;  // files that hold its output
};

// Starts kesmora-patch -E us in `folder`, held back until the write end of the pipe `gate` is
// closed.
Started startHeldBack(const std::string& folder, const int gate[2], const TempDir& outputs,
                      int job) {
    Started started;
    started.out = outputs.file("out" + std::to_string(job));
    started.err = outputs.file("err" + std::to_string(job));
    const pid_t child = fork();
    if (child == 0) {
        ::close(gate[1]);
        char byte;
        while (::read(gate[0], &byte, 1) > 0) {
        }
        ::close(gate[0]);
        if (chdir(folder.c_str()) != 0) std::_Exit(126);
        const int out = ::open(started.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(started.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) std::_Exit(126);
        execl(KESMORA_PATCH, KESMORA_PATCH, "-E", "us", static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    started.pid = child;
    return started;
}

TEST(ConcurrentJobsTest, SixteenJobsAtOnceMakeSixteenFilesUnderSixteenNames) {
    const std::string expected = [] {
        TempDir alone;
        EXPECT_TRUE(sample::writeSampleGame(alone.path().string(), 0));
        const testing_support::ProgramRun run =
            testing_support::runProgram({KESMORA_PATCH, "-E", "us"}, alone.path().string());
        EXPECT_EQ(run.status, 0) << run.err;
        return readFile(alone.file("Kesmora.exe.000.exe"));
    }();
    ASSERT_FALSE(expected.empty());
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        TempDir game;
        TempDir outputs;
        ASSERT_TRUE(sample::writeSampleGame(game.path().string(), 0));
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::fflush(nullptr);
        std::vector<Started> jobs;
        for (int job = 0; job < kJobs; ++job) {
            jobs.push_back(startHeldBack(game.path().string(), gate, outputs, job));
            ASSERT_GT(jobs.back().pid, 0);
        }
        ::close(gate[0]);
        // Every job goes at once.
        ::close(gate[1]);
        std::set<std::string> named;
        for (const Started& job : jobs) {
            int status = -1, signal = 0;
            EXPECT_TRUE(testing_support::waitForChild(job.pid, status, signal)) << signal;
            EXPECT_EQ(status, 0) << readFile(job.err);
            EXPECT_EQ(readFile(job.err), "");
            // The last line names the file that the job made.
            const std::string out = readFile(job.out);
            if (out.size() < 2) {
                ADD_FAILURE() << "no output";
                continue;
            }
            const std::size_t lineStart = out.rfind('\n', out.size() - 2);
            named.insert(out.substr(lineStart + 1, out.size() - lineStart - 2));
        }
        std::set<std::string> results;
        for (const std::string& name : testing_support::namesIn(game.path())) {
            if (testing_support::isResultName(name)) results.insert(name);
            EXPECT_FALSE(StagedFile::isUnfinishedName(name, "Kesmora.exe")) << name;
        }
        EXPECT_EQ(results.size(), static_cast<std::size_t>(kJobs));
        EXPECT_EQ(named, results);
        for (const std::string& name : results) {
            EXPECT_EQ(readFile(game.file(name)), expected) << name;
        }
        if (HasFailure()) break;
    }
}

}  // namespace
