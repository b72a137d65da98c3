// Whole patch jobs in which one file operation fails: each call that a job makes through the
// engine's file layer, one after the other, fails once. Runs on every platform: under Wine
// it goes through the Windows publication path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "files/staged_file.h"
#include "job/patch_job.h"
#include "sample/sample_game.h"
#include "support/game_folder.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/recorder.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CallSequence;
using testing_support::nameOf;
using testing_support::readFile;
using testing_support::recordedMessages;
using testing_support::ScopedIoFaultHook;

const char kSuccessStart[] = "Patch successfully applied!";

// The files of the folder that look like a result, by name, and whether any unfinished one
// is there.
struct Folder {
    std::map<std::string, std::string> results;
    std::size_t unfinished = 0;
};

Folder look(const fs::path& folder) {
    Folder found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (StagedFile::isUnfinishedName(name, "Kesmora.exe")) ++found.unfinished;
        if (testing_support::isResultName(name)) {
            found.results[name] = readFile(entry.path().string());
        }
    }
    return found;
}

class IoFaultSweepTest : public ::testing::Test {
protected:
    IoFaultSweepTest() {
        folder.startOver(0);
        target = sample::targetBytes(0);
        mainOnly = sample::mainPatchedBytes(0);
        full = mainOnly;
        // US 1.02D at 1024x768 with the world map as it is: of the edits only record 7 changes
        // the file.
        const std::uint32_t at = sample::editOffsets(0)[7];
        full.replace(at, 3, "\xE8\x16\x8D");
    }

    JobOutcome run(CallSequence& calls) {
        return run([&calls](IoCall call) { return calls(call); });
    }
    JobOutcome run(IoFaultHook faults) {
        ScopedIoFaultHook hook(std::move(faults));
        return testing_support::runJobHere(Selections{2, 0, false, 40000});
    }

    void removeResults() {
        for (const auto& result : look(folder.path()).results)
            fs::remove(result.first);
    }

    testing_support::GameFolder folder;
    std::string target, mainOnly, full;
};

TEST_F(IoFaultSweepTest, NoFailedCallLeavesATornFileOrReportsSuccess) {
    struct Way {
        const char* what;
        std::vector<IoCall> refused;
    };
    const std::vector<Way> ways = {
#if !defined(_WIN32)
        {"a file without a name", {}},
#endif
        {"a file with a temporary name", {IoCall::openUnnamed}},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        CallSequence clean(-1, way.refused);
        ASSERT_TRUE(run(clean).succeeded());
        ASSERT_EQ(look(folder.path()).results.at("Kesmora.exe.000.exe"), full);
        removeResults();
        const std::set<IoCall> kinds(clean.calls().begin(), clean.calls().end());
        for (const IoCall kind : {IoCall::open, IoCall::read, IoCall::write, IoCall::sync,
                                  IoCall::close, IoCall::name}) {
            EXPECT_EQ(kinds.count(kind), 1u) << "a clean job makes a call of " << nameOf(kind);
        }

        std::map<std::string, int> failedJobs;
        for (long i = 0; i < static_cast<long>(clean.calls().size()); ++i) {
            const std::string call = nameOf(clean.calls()[static_cast<std::size_t>(i)]);
            SCOPED_TRACE("call " + std::to_string(i) + ", " + call);
            CallSequence failing(i, way.refused);
            const JobOutcome result = run(failing);
            const std::vector<std::string> messages = recordedMessages();
            const Folder after = look(folder.path());
            EXPECT_EQ(readFile("Kesmora.exe"), target);
            EXPECT_LE(after.results.size(), 1u);
            for (const auto& file : after.results) {
                EXPECT_TRUE(file.second == target || file.second == mainOnly || file.second == full)
                    << file.first << " is torn";
            }
            const std::size_t successes = static_cast<std::size_t>(
                std::count_if(messages.begin(), messages.end(),
                              [](const std::string& m) { return m.rfind(kSuccessStart, 0) == 0; }));
            // Every patch matches the sample: a failed read must never pass for a mismatch.
            for (const std::string& message : messages) {
                EXPECT_EQ(message.find("did not match"), std::string::npos) << message;
            }
            if (result.succeeded()) {
                EXPECT_EQ(messages.size(), 1u);
                EXPECT_EQ(successes, 1u);
                EXPECT_EQ(after.results.at(result.newFile), full);
            } else {
                ++failedJobs[call];
                EXPECT_FALSE(messages.empty());
                EXPECT_EQ(successes, 0u) << messages.front();
            }
            removeResults();
            if (after.unfinished > 0) {
                // The next job cleans up what this one could not remove.
                CallSequence next(-1, way.refused);
                EXPECT_TRUE(run(next).succeeded());
                EXPECT_EQ(look(folder.path()).unfinished, 0u);
                removeResults();
            }
        }
        // A failure of each of these can only end the job.
        for (const char* kind : {"read", "write", "sync", "close", "name"}) {
            EXPECT_GT(failedJobs[kind], 0) << kind;
        }
    }
}

#if !defined(_WIN32)
// After the new file has its name, the folder that holds the name is synced, the last sync of a
// job. A real error there fails the job and takes the file away again; EINVAL, which some file
// systems answer for a folder that they cannot sync, does not.
TEST_F(IoFaultSweepTest, AFailedSyncOfTheFolderFailsTheJobUnlessTheFolderCannotBeSynced) {
    CallSequence clean;
    ASSERT_TRUE(run(clean).succeeded());
    removeResults();
    const std::vector<IoCall>& calls = clean.calls();
    const long syncs = std::count(calls.begin(), calls.end(), IoCall::sync);
    ASSERT_GE(syncs, 2) << "the file and its folder";
    // The folder's sync comes after the name.
    const auto named = std::find(calls.begin(), calls.end(), IoCall::name);
    ASSERT_NE(named, calls.end());
    EXPECT_EQ(std::count(named, calls.end(), IoCall::sync), 1);

    for (const int fault : {EIO, EINVAL}) {
        SCOPED_TRACE(std::strerror(fault));
        long seen = 0;
        const JobOutcome result = run([&seen, syncs, fault](IoCall call) {
            return call == IoCall::sync && ++seen == syncs ? fault : 0;
        });
        EXPECT_EQ(seen, syncs);
        const Folder after = look(folder.path());
        EXPECT_EQ(after.unfinished, 0u);
        if (fault == EINVAL) {
            EXPECT_TRUE(result.succeeded());
            EXPECT_EQ(recordedMessages().size(), 1u);
            EXPECT_EQ(recordedMessages().front().rfind(kSuccessStart, 0), 0u);
            EXPECT_EQ(after.results.at("Kesmora.exe.000.exe"), full);
        } else {
            EXPECT_FALSE(result.succeeded());
            EXPECT_EQ(recordedMessages(),
                      (std::vector<std::string>{
                          "Error saving Kesmora.exe.000.exe: " + std::string(std::strerror(EIO)),
                          "Failed to apply patch"}));
            EXPECT_TRUE(after.results.empty());
        }
        removeResults();
    }
}
#endif

}  // namespace
