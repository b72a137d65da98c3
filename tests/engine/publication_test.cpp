// How the new executable comes to be: out of sight, synced, then named in one step that never
// replaces a file; and what a failed file operation does to the job. Runs on every platform:
// under Wine it covers the Windows publication path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/patcher.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/unopenable_file.h"

namespace {

namespace fs = std::filesystem;
using testing_support::CallSequence;
using testing_support::exists;
using testing_support::readFile;
using testing_support::recordedMessages;
using testing_support::recordMessage;
using testing_support::ScopedIoFaultHook;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

const std::string kIoError = std::strerror(EIO);

// The names in the folder that look like a result, "Kesmora.exe.NNN.exe".
std::vector<std::string> resultNames(const fs::path& folder) {
    std::vector<std::string> names = testing_support::namesIn(folder);
    names.erase(std::remove_if(
                    names.begin(), names.end(),
                    [](const std::string& name) { return !testing_support::isResultName(name); }),
                names.end());
    return names;
}

class PublicationTest : public testing_support::PatcherFixture {
protected:
    // The main patch writes 11 22 at 0x40; the one edit writes 33 at 0x80.
    std::string path = patchFile("[S]\n" + lineAt(0x40, "\x11\x22"));
    const unsigned char editOld[1] = {static_cast<unsigned char>(target[0x80])};
    const unsigned char editNew[1] = {0x33};
    const Patch edit{0x80, editOld, editNew, 1};

    std::string fullResult() const {
        std::string bytes = patched(0x40, "\x11\x22");
        bytes[0x80] = 0x33;
        return bytes;
    }
};

// The calls of the file layer, among the messages, in the order they happen.
TEST_F(PublicationTest, TheSuccessMessageFollowsTheSyncAndTheName) {
    ScopedIoFaultHook log([](IoCall call) {
        if (call == IoCall::write || call == IoCall::sync || call == IoCall::name) {
            recordedMessages().push_back("<" + testing_support::nameOf(call) + ">");
        }
        return 0;
    });
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", &edit, 1);
    EXPECT_TRUE(patcher.succeeded());
    const Messages& seen = messages();
    const auto at = [&seen](const std::string& what) {
        return std::find(seen.begin(), seen.end(), what) - seen.begin();
    };
    const auto lastBefore = [&seen](const std::string& what, std::ptrdiff_t end) {
        std::ptrdiff_t found = -1;
        for (std::ptrdiff_t i = 0; i < end; ++i) {
            if (seen[static_cast<std::size_t>(i)] == what) found = i;
        }
        return found;
    };
    const std::ptrdiff_t named = at("<name>");
    const std::ptrdiff_t success = at(successMessage(0));
    ASSERT_LT(named, static_cast<std::ptrdiff_t>(seen.size()));
    ASSERT_EQ(success, static_cast<std::ptrdiff_t>(seen.size()) - 1) << "one message, the last";
    EXPECT_GE(lastBefore("<write>", named), 0) << "the patches are written before the name";
    EXPECT_GT(lastBefore("<sync>", named), lastBefore("<write>", named));
    EXPECT_LT(named, success);
    EXPECT_EQ(readFile(newExe(0)), fullResult());
}

TEST_F(PublicationTest, EditsThatMatchGoInBeforeTheNameAndOneSuccessStandsForAll) {
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", &edit, 1);
    EXPECT_TRUE(patcher.succeeded());
    EXPECT_EQ(messages(), Messages{successMessage(0)});
    EXPECT_EQ(readFile(newExe(0)), fullResult());
}

// A stale edit, after the one that matches or before it: no edit is written.
TEST_F(PublicationTest, AnEditThatDoesNotMatchLeavesTheMainPatchAndFollowsTheSuccess) {
    const unsigned char stale[] = {static_cast<unsigned char>(target[0x40])}, any[] = {0x55};
    const Patch staleEdit{0x40, stale, any, 1};
    const struct {
        Patch edits[2];
        const char* reported;
    } cases[] = {
        {{edit, staleEdit}, "Patch 2: patch did not match data from file"},
        {{staleEdit, edit}, "Patch 1: patch did not match data from file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reported);
        testing_support::recordedMessages().clear();
        std::filesystem::remove(newExe(0));
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", c.edits, 2);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), (Messages{successMessage(0), c.reported}));
        EXPECT_EQ(readFile(newExe(0)), patched(0x40, "\x11\x22"));
    }
}

TEST_F(PublicationTest, AMainPatchThatDoesNotMatchLeavesTheUnpatchedCopyAndNoEdit) {
    path = patchFile("[S]\n" + lineAt(0x40, "\x11\x22") + "50 1 " +
                     testing_support::hexOf(std::string(1, static_cast<char>(target[0x50] ^ 1))) +
                     " 00\n");
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", &edit, 1);
    EXPECT_FALSE(patcher.succeeded());
    EXPECT_EQ(messages(),
              (Messages{"Patch 2: patch did not match data from file", "Failed to apply patch"}));
    EXPECT_EQ(readFile(newExe(0)), target);
}

// Another job, or anyone, takes the chosen name between the choice and the naming: the file
// goes to the next free name, and the other file stays as it is.
TEST_F(PublicationTest, ANameTakenMeanwhileIsNeverReplaced) {
    bool intruded = false;
    ScopedIoFaultHook intrude([&](IoCall call) {
        if (call == IoCall::name && !intruded) {
            intruded = true;
            writeFile(newExe(0), "someone else's");
            writeFile(newExe(1), "and another");
        }
        return 0;
    });
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", &edit, 1);
    EXPECT_TRUE(patcher.succeeded());
    EXPECT_EQ(messages(), Messages{successMessage(2)});
    EXPECT_STREQ(patcher.newFile.c_str(), newExe(2).c_str());
    EXPECT_EQ(readFile(newExe(0)), "someone else's");
    EXPECT_EQ(readFile(newExe(1)), "and another");
    EXPECT_EQ(readFile(newExe(2)), fullResult());
}

// Another program takes the chosen name meanwhile and holds its file without sharing: the
// name is taken at once, with no wait for the hold to end, and the file goes to the next name.
TEST_F(PublicationTest, ANameThatAnotherProgramHoldsMeanwhileIsSkippedAtOnce) {
    std::unique_ptr<testing_support::UnopenableFile> holder;
    ScopedIoFaultHook intrude([&](IoCall call) {
        if (call == IoCall::name && !holder) {
            writeFile(newExe(0), "someone else's");
            holder = std::make_unique<testing_support::UnopenableFile>(newExe(0));
        }
        return 0;
    });
    const auto start = std::chrono::steady_clock::now();
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", &edit, 1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(patcher.succeeded());
    EXPECT_EQ(messages(), Messages{successMessage(1)});
    EXPECT_EQ(patcher.newFile, newExe(1));
    // A hold on the job's own file is waited out for about two seconds.
    EXPECT_LT(took, std::chrono::seconds(1));
    holder.reset();
    EXPECT_EQ(readFile(newExe(0)), "someone else's");
    EXPECT_EQ(readFile(newExe(1)), fullResult());
}

// Where a call of `kind` stands in `calls`: the first one, or the last one before `end`.
long firstOf(const std::vector<IoCall>& calls, IoCall kind) {
    return std::find(calls.begin(), calls.end(), kind) - calls.begin();
}
long lastBefore(const std::vector<IoCall>& calls, IoCall kind, long end) {
    for (long i = end - 1; i >= 0; --i) {
        if (calls[static_cast<std::size_t>(i)] == kind) return i;
    }
    return -1;
}

// Each step of making the file, failed once: the step's messages, no result's name on a
// half-made file, and never a success.
TEST_F(PublicationTest, AFailedFileOperationIsReportedAndLeavesNoNewFile) {
    struct Case {
        const char* what;
        // Finds the call to fail among those of a clean job.
        std::function<long(const std::vector<IoCall>&)> locate;
        Messages expected;
    };
    const std::string name = newExe(0);
    const Messages notSaved{"Error saving " + name + ": " + kIoError, "Failed to apply patch"};
    // After the verify pass's read come the write pass's read of its gathered block, its write,
    // then the sync of the file, its name and its close.
    const auto writePassRead = [](const std::vector<IoCall>& calls) {
        return lastBefore(calls, IoCall::read, firstOf(calls, IoCall::sync));
    };
    const Case cases[] = {
        {"the sync of the file", [](const auto& calls) { return firstOf(calls, IoCall::sync); },
         notSaved},
        {"the name", [](const auto& calls) { return firstOf(calls, IoCall::name); }, notSaved},
        {"the close", [](const auto& calls) { return firstOf(calls, IoCall::close); }, notSaved},
        {"the write pass's read of its block",
         writePassRead,
         {"Error writing " + name + ": " + kIoError, "Failed to apply patch"}},
        {"the verify pass's read",
         [&](const auto& calls) { return lastBefore(calls, IoCall::read, writePassRead(calls)); },
         {"Error reading " + name + ": " + kIoError, "Failed to apply patch"}},
    };
    // Two patches in one block, so that the write pass reads the block first.
    path = patchFile("[S]\n" + lineAt(0x40, "\x11\x22") + lineAt(0x60, "\x44"));
    CallSequence clean;
    {
        ScopedIoFaultHook count([&clean](IoCall call) { return clean(call); });
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
        ASSERT_TRUE(patcher.succeeded());
    }
    fs::remove(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const long index = c.locate(clean.calls());
        ASSERT_GE(index, 0);
        ASSERT_LT(index, static_cast<long>(clean.calls().size()));
        recordedMessages().clear();
        CallSequence failing(index);
        ScopedIoFaultHook fail([&failing](IoCall call) { return failing(call); });
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), c.expected);
        EXPECT_EQ(resultNames(dir.path()), std::vector<std::string>{});
        EXPECT_EQ(readFile(exe()), target);
    }
}

// A read error in the patch file is reported as one, never as a missing section or a bad
// line. The patch file is read whole before its section is looked at, so wherever a read
// fails, in the section or after it, the job stops before the copy.
TEST_F(PublicationTest, APatchFileThatFailsToReadIsReportedAsSuch) {
    // A section behind it makes the file take several reads.
    patchFile("[S]\n" + lineAt(0x40, "\x11\x22") + "[T]\n" + std::string(150 * 1024, ' ') + "\n");
    const Messages readError{"Error reading " + path + ": " + kIoError};
    std::set<std::vector<std::string>> outcomes;
    int failedReads = 0;
    // The patch file's reads come first; the first read of anything else ends the loop.
    for (int n = 1;; ++n) {
        SCOPED_TRACE("read " + std::to_string(n));
        recordedMessages().clear();
        int reads = 0;
        ScopedIoFaultHook failRead(
            [&](IoCall call) { return call == IoCall::read && ++reads == n ? EIO : 0; });
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
        if (messages() != readError) break;
        EXPECT_FALSE(patcher.succeeded());
        const std::vector<std::string> left = resultNames(dir.path());
        for (const std::string& name : left)
            EXPECT_EQ(readFile(dir.file(name)), target);
        outcomes.insert(left);
        fs::remove(newExe(0));
        ++failedReads;
    }
    EXPECT_GE(failedReads, 3);
    EXPECT_EQ(outcomes, (std::set<std::vector<std::string>>{{}}));
}

}  // namespace
