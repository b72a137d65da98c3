// kesmora-patch.exe while another program (tests/e2e/file_holder.cpp) holds its new file
// without delete sharing, as virus scanners do, or holds a file under the name it would take;
// and many jobs at once in one folder. Under Wine, which checks sharing modes between
// processes as Windows does. Each test runs in fresh sample game folders.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "files/staged_file.h"
#include "sample/sample_game.h"
#include "support/sharing_violation.h"
#include "support/test_files.h"
#include "support/unopenable_file.h"
#include "wine_paths.h"

namespace {

using Clock = std::chrono::steady_clock;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::sharingViolationText;
using testing_support::TempDir;
using Names = std::vector<std::string>;

const std::string kPatchProgram = windowsPathOfUnix(KESMORA_PATCH_EXE);
const std::string kHolderProgram = windowsPathOfUnix(FILE_HOLDER_EXE);
const char kResult[] = "Kesmora.exe.000.exe";

std::string successLines(const std::string& newExe) {
    return "Patch successfully applied!\r\n\r\nPatched file saved as: " + newExe + "\r\n\r\nMove " +
           newExe + " into your Kesmora directory and run it instead of Kesmora.exe\r\n" + newExe +
           "\r\n";
}

struct Job {
    int status = -1;
    std::string out;
    std::string err;
    long long milliseconds = 0;  // from its start to its end
};

Job runJob(const std::string& folder) {
    const Clock::time_point start = Clock::now();
    ChildProcess program(kPatchProgram, {"-E", "us"}, folder);
    Job job;
    job.status = program.wait(60000);
    job.milliseconds =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    job.out = program.restOfOutput();
    job.err = program.errors();
    return job;
}

// What the holder saw, in milliseconds from the moment it opened the unfinished file.
struct Hold {
    int status = -1;
    long long named = -1;     // when the result's name appeared; -1 for never
    long long released = -1;  // when it let go
};

Hold holdOf(ChildProcess& holder) {
    Hold hold;
    hold.status = holder.wait(60000);
    std::istringstream line(holder.readLine());
    std::string word;
    long long opened = 0;
    line >> word >> opened >> word >> hold.named >> word >> hold.released;
    return hold;
}

// The holder started and watching `folder`.
void startHolder(ChildProcess& holder) {
    ASSERT_TRUE(holder.started());
    ASSERT_EQ(holder.readLine(), "ready");
}

// Bytes after the sample game's own, which no patch touches: copying them keeps the new file
// unfinished long enough for the holder to open it however busy the machine is.
constexpr std::size_t kPadding = 16 << 20;

class HeldFileTest : public ::testing::Test {
protected:
    // A fresh sample game folder.
    std::string gameFolder() {
        folders.emplace_back(new TempDir);
        const std::string folder = folders.back()->path().u8string();
        EXPECT_TRUE(sample::writeSampleGame(folder, 0));
        testing_support::writeFile(
            folder + "\\Kesmora.exe",
            sample::targetBytes(0) + testing_support::patternBytes(kPadding));
        return folder;
    }
    static Names resultNames(const std::string& folder) {
        Names names;
        for (const std::string& name : namesIn(std::filesystem::u8path(folder))) {
            if (testing_support::isResultName(name)) names.push_back(name);
        }
        return names;
    }
    static std::size_t unfinishedCount(const std::string& folder) {
        const Names names = namesIn(std::filesystem::u8path(folder));
        return std::count_if(names.begin(), names.end(), [](const std::string& name) {
            return StagedFile::isUnfinishedName(name, "Kesmora.exe");
        });
    }

    // A fresh sample game folder, its target as small as the sample makes it.
    std::string sampleGameFolder() {
        folders.emplace_back(new TempDir);
        const std::string folder = folders.back()->path().u8string();
        EXPECT_TRUE(sample::writeSampleGame(folder, 0));
        return folder;
    }

    std::vector<std::unique_ptr<TempDir>> folders;
};

// First measured: how long after its file appears a job names it, with a holder that lets the
// name be given. Then the file is held until half a second after that: past the job's first
// try to name it, which must fail and be tried again.
TEST_F(HeldFileTest, AHoldThatEndsHalfASecondAfterTheFirstTryToNameTheFileIsWaitedOut) {
    long long namedAfter = 0;
    long long jobTime = 0;
    std::string expected;
    for (int run = 0; run < 3; ++run) {
        const std::string folder = gameFolder();
        ChildProcess watcher(kHolderProgram, {folder, "0", "--share-delete"}, folder);
        startHolder(watcher);
        const Job job = runJob(folder);
        ASSERT_EQ(job.status, 0) << job.err;
        const Hold seen = holdOf(watcher);
        ASSERT_EQ(seen.status, 0) << "the job named its file before another program could open it";
        ASSERT_GE(seen.named, 0);
        namedAfter = std::max(namedAfter, seen.named);
        jobTime = std::max(jobTime, job.milliseconds);
        expected = readFile(folder + "\\" + kResult);
    }

    const std::string folder = gameFolder();
    const long long holdFor = namedAfter + 500;
    ChildProcess scanner(kHolderProgram, {folder, std::to_string(holdFor)}, folder);
    startHolder(scanner);
    const Job job = runJob(folder);
    const Hold hold = holdOf(scanner);
    ASSERT_EQ(hold.status, 0) << "the job named its file before another program could open it";
    EXPECT_EQ(job.status, 0) << job.err;
    EXPECT_EQ(job.out, successLines(kResult));
    EXPECT_EQ(job.err, "");
    EXPECT_EQ(readFile(folder + "\\" + kResult), expected);
    EXPECT_EQ(resultNames(folder), Names{kResult});
    EXPECT_EQ(unfinishedCount(folder), 0u);
    // Named only once let go, and soon after: the longest pause is a quarter of a second.
    EXPECT_GE(hold.named, hold.released);
    EXPECT_LE(hold.named, hold.released + 1000);
    std::printf(
        "a job: %lld ms (longest of 3); its file named %lld ms after it appeared; held for "
        "%lld ms; named %lld ms after it appeared, %lld ms after the hold ended; the job "
        "took %lld ms\n",
        jobTime, namedAfter, holdFor, hold.named, hold.named - hold.released, job.milliseconds);
}

// A file of the job held by another program (this test) without sharing: the job's message,
// then the file with the system's reason; nothing is made.
TEST_F(HeldFileTest, AJobFileHeldWithoutSharingIsNamedWithItsReason) {
    const std::string folder = gameFolder();
    for (const auto& f : testing_support::kJobFileMessages) {
        SCOPED_TRACE(f.file);
        const HANDLE held =
            CreateFileW(std::filesystem::u8path(folder + "\\" + f.file).c_str(), GENERIC_READ, 0,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        const Job job = runJob(folder);
        CloseHandle(held);
        EXPECT_EQ(job.status, 1);
        EXPECT_EQ(job.out, "");
        EXPECT_EQ(job.err, std::string(f.jobSays) + "\r\nError reading " + f.file + ": " +
                               std::strerror(EACCES) + "\r\n");
        EXPECT_EQ(resultNames(folder), Names{});
    }
}

TEST_F(HeldFileTest, AHoldOfTenSecondsFailsTheJobCleanlyAndTheNextJobSucceeds) {
    const std::string folder = gameFolder();
    ChildProcess scanner(kHolderProgram, {folder, "10000"}, folder);
    startHolder(scanner);
    const Job job = runJob(folder);
    EXPECT_EQ(job.status, 1);
    EXPECT_EQ(job.out, "");
    const std::string reason = "Error saving Kesmora.exe.000.exe: " + sharingViolationText();
    EXPECT_EQ(job.err.rfind(reason, 0), 0u) << job.err;
    EXPECT_EQ(job.err.substr(job.err.find("\r\n")), "\r\nFailed to apply patch\r\n") << job.err;
    // About two seconds of tries in all: the name's tries use up the file's wait, and the
    // unfinished file's removal is tried once more.
    EXPECT_GE(job.milliseconds, 2000);
    EXPECT_LT(job.milliseconds, 5000);
    EXPECT_EQ(resultNames(folder), Names{});

    // Still held: the next job makes a file of its own.
    const Job next = runJob(folder);
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(next.out, successLines(kResult));
    EXPECT_EQ(unfinishedCount(folder), 1u) << "the held file stays while it is held";

    // Once let go, the job after removes what the failed one left.
    EXPECT_EQ(scanner.wait(0), -1) << "the hold ended early";
    std::printf("a job while held 10 s: failed after %lld ms; the next job took %lld ms\n",
                job.milliseconds, next.milliseconds);
    scanner.stop();
    const Job after = runJob(folder);
    EXPECT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, successLines("Kesmora.exe.001.exe"));
    EXPECT_EQ(unfinishedCount(folder), 0u);
}

// The name that another program holds without sharing is taken, as the names that files have:
// the dry run names the next free one, and the job makes it.
TEST_F(HeldFileTest, ANameThatAnotherProgramHoldsIsSkippedByTheDryRunAndTheJob) {
    const std::string folder = sampleGameFolder();
    for (const char* name :
         {kResult, "Kesmora.exe.001.exe", "Kesmora.exe.002.exe", "Kesmora.exe.003.exe"}) {
        testing_support::writeFile(folder + "\\" + name, "an earlier job's");
    }
    const HANDLE held =
        CreateFileW(std::filesystem::u8path(folder + "\\" + kResult).c_str(), GENERIC_READ, 0,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const ProgramRun dryRun = runProgram(kPatchProgram, {"-E", "us", "-n"}, folder);
    const Job job = runJob(folder);
    CloseHandle(held);
    EXPECT_EQ(dryRun.status, 0) << dryRun.err;
    EXPECT_NE(dryRun.out.find(" would make Kesmora.exe.004.exe from "), std::string::npos)
        << dryRun.out;
    EXPECT_EQ(job.status, 0) << job.err;
    EXPECT_EQ(job.out, successLines("Kesmora.exe.004.exe"));
    EXPECT_EQ(readFile(folder + "\\" + kResult), "an earlier job's");
    EXPECT_EQ(resultNames(folder).size(), 5u);
}

// kesmora-patch.exe -E us in `folder`, made but held before its first instruction so that
// many can go at the same instant; its output goes to files in `outputs`.
class HeldBackJob {
public:
    HeldBackJob(const std::string& folder, const TempDir& outputs, int number)
        : out_(outputs.file("out" + std::to_string(number))),
          err_(outputs.file("err" + std::to_string(number))) {
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        const auto create = [&](const std::string& path) {
            return CreateFileW(std::filesystem::u8path(path).c_str(), GENERIC_WRITE,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        };
        const HANDLE out = create(out_);
        const HANDLE err = create(err_);
        std::wstring line = commandLineOf(kPatchProgram, {"-E", "us"});
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = out;
        startup.hStdError = err;
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr,
                            std::filesystem::u8path(folder).c_str(), &startup, &process_)) {
            startError_ = GetLastError();
            process_ = PROCESS_INFORMATION{};
        }
        CloseHandle(out);
        CloseHandle(err);
    }
    ~HeldBackJob() {
        if (!process_.hProcess) return;
        TerminateProcess(process_.hProcess, 1);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    HeldBackJob(const HeldBackJob&) = delete;
    HeldBackJob& operator=(const HeldBackJob&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    // Why it could not be started: the system's error code.
    DWORD startError() const { return startError_; }
    void go() const { ResumeThread(process_.hThread); }
    // Its exit status and output once it has ended; a status of -1 after a minute.
    ProgramRun finish() const {
        ProgramRun run;
        DWORD status = 0;
        if (WaitForSingleObject(process_.hProcess, 60000) == WAIT_OBJECT_0 &&
            GetExitCodeProcess(process_.hProcess, &status)) {
            run.status = static_cast<int>(status);
        }
        run.out = readFile(out_);
        run.err = readFile(err_);
        return run;
    }

private:
    std::string out_, err_;
    PROCESS_INFORMATION process_{};
    DWORD startError_ = 0;
};

// Sixteen jobs started at the same instant in one folder, in one Wine, round after round: each
// makes a file of its own under a name of its own, and none fails because another took a name
// first.
TEST_F(HeldFileTest, SixteenJobsAtOnceMakeSixteenFilesUnderSixteenNames) {
    constexpr int kJobs = 16;
    constexpr int kRounds = 10;
    std::string expected;
    {
        const std::string alone = sampleGameFolder();
        ASSERT_EQ(runJob(alone).status, 0);
        expected = readFile(alone + "\\" + kResult);
    }
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string folder = sampleGameFolder();
        const TempDir outputs;
        std::vector<std::unique_ptr<HeldBackJob>> jobs;
        for (int job = 0; job < kJobs; ++job) {
            jobs.emplace_back(new HeldBackJob(folder, outputs, job));
            ASSERT_TRUE(jobs.back()->started());
        }
        for (const auto& job : jobs)
            job->go();
        std::set<std::string> named;
        for (const auto& job : jobs) {
            const ProgramRun run = job->finish();
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.err, "");
            // The last line names the file that the job made.
            const std::size_t end = run.out.rfind("\r\n");
            const std::size_t start =
                end == std::string::npos || end == 0 ? end : run.out.rfind("\r\n", end - 1);
            if (start == std::string::npos) {
                ADD_FAILURE() << "no name in " << run.out;
                continue;
            }
            named.insert(run.out.substr(start + 2, end - start - 2));
        }
        const Names results = resultNames(folder);
        EXPECT_EQ(results.size(), static_cast<std::size_t>(kJobs));
        EXPECT_EQ(named, std::set<std::string>(results.begin(), results.end()));
        for (const std::string& name : results) {
            EXPECT_EQ(readFile(folder + "\\" + name), expected) << name;
        }
        EXPECT_EQ(unfinishedCount(folder), 0u);
        if (HasFailure()) break;
    }
}

}  // namespace
