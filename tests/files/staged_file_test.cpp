#include "files/staged_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/new_exe_name.h"
#include "support/io_fault_hook.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using fileSystem::Naming;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::writeFile;
using Names = std::vector<std::string>;

bool isUnfinished(const std::string& name) {
    return StagedFile::isUnfinishedName(name, "Kesmora.exe");
}

// The bytes may still sit in the stream's buffer on return, so a test that reads them back under
// the published name also shows that publishing writes them out. A failed ASSERT leaves only this
// function, not the calling test.
void put(StagedFile& file, const std::string& bytes) {
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.stream()), bytes.size());
}

TEST(StagedFileTest, AnUnfinishedNameIsNeverAResultsName) {
    struct Case {
        const char* name;
        bool unfinished;
    };
    // The whole name must fit: the target's name at the very start, then .unfinished-, six
    // lowercase letters or digits, and .tmp at the very end.
    const Case cases[] = {
        {"Kesmora.exe.unfinished-a1b2c3.tmp", true},
        {"Kesmora.exe.unfinished-zzzzzz.tmp", true},
        {"Kesmora.exe.000.exe", false},
        {"Kesmora.exe.unfinished-a1b2c.tmp", false},    // five random letters
        {"Kesmora.exe.unfinished-a1b2c3d.tmp", false},  // seven
        {"Kesmora.exe.unfinished-A1B2C3.tmp", false},   // not ours: capitals
        {"Kesmora.exe.unfinished-a1b2c3.exe", false},
        {"Kesmora.exe.unfinished-a1b2c3.tmp.exe", false},
        {"Other.exe.unfinished-a1b2c3.tmp", false},
        {"XKesmora.exe.unfinished-a1b2c3.tmp", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isUnfinished(c.name), c.unfinished) << c.name;
}

// Beside a long name the temporary name keeps as much of it as leaves room in 255 bytes, cut
// before a character, never inside one.
TEST(StagedFileTest, AnUnfinishedNameBesideALongNameFitsIn255Bytes) {
    const std::string room(233, 'k');
    const std::string end = ".unfinished-a1b2c3.tmp";
    const std::string accented = std::string(232, 'k') + "\xC3\xA9";  // "é" in bytes 233 and 234
    const struct {
        std::string name;
        std::string beside;
        bool unfinished;
    } cases[] = {
        {room + end, room, true},
        {room + end, room + "k.exe", true},
        {room + "k" + end, room + "k.exe", false},
        {room.substr(1) + end, room + "k.exe", false},
        {std::string(232, 'k') + end, accented + ".exe", true},
        {room + end, accented + ".exe", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        if (c.unfinished) {
            EXPECT_LE(c.name.size(), 255u);
        }
        EXPECT_EQ(StagedFile::isUnfinishedName(c.name, c.beside), c.unfinished);
    }
}

// Both ways of making the file: without a name where the system can (Linux), and with a
// temporary name where it cannot (any other system, or a file system that refuses).
class StagedFileWays : public ::testing::TestWithParam<bool> {
protected:
    // With a true parameter every attempt at an unnamed file fails with EOPNOTSUPP, which sends
    // create() the named way; with false the hook fails nothing. As a member it is in place before
    // the test body's first create().
    StagedFileWays()
        : refuseUnnamed([this](IoCall call) {
              return GetParam() && call == IoCall::openUnnamed ? EOPNOTSUPP : 0;
          }) {
        writeFile(exe, "target");
    }

    testing_support::TempDir dir;
    // Initialized from dir, so it must stay declared after it.
    std::string exe = dir.file("Kesmora.exe");
    testing_support::ScopedIoFaultHook refuseUnnamed;
};

TEST_P(StagedFileWays, HasNoResultsNameUntilItIsPublished) {
    StagedFile file;
    ASSERT_TRUE(file.create(exe).ok());
    put(file, "patched");
    // Nothing that a player or the search for a free name could take for a result.
    EXPECT_EQ(findNewExeSlot(exe.c_str()).name, exe + ".000.exe");
    for (const std::string& name : namesIn(dir.path())) {
        EXPECT_TRUE(name == "Kesmora.exe" || isUnfinished(name)) << name;
    }
    IoStatus status;
    EXPECT_EQ(file.publish(exe + ".000.exe", status), Naming::named);
    EXPECT_TRUE(status.ok()) << status.reason();
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(namesIn(dir.path()), (Names{"Kesmora.exe", "Kesmora.exe.000.exe"}));
    EXPECT_EQ(readFile(exe + ".000.exe"), "patched");
}

// Beside a target whose new name is as long as a name can be, the temporary name fits too.
TEST_P(StagedFileWays, IsMadeBesideAsLongANameAsTheResultCanHave) {
    const std::string target = dir.file(std::string(243, 'k') + ".exe");
    writeFile(target, "target");
    StagedFile file;
    ASSERT_TRUE(file.create(target).ok());
    put(file, "patched");
    IoStatus status;
    EXPECT_EQ(file.publish(target + ".000.exe", status), Naming::named) << status.reason();
    EXPECT_EQ(readFile(target + ".000.exe"), "patched");
}

TEST_P(StagedFileWays, NeverReplacesAFileAndStaysReadyForAnotherName) {
    writeFile(exe + ".000.exe", "older");
    StagedFile file;
    ASSERT_TRUE(file.create(exe).ok());
    put(file, "newer");
    IoStatus status;
    // A taken name does not use up the file: it stays open with its bytes, and the same object is
    // published under the next number without being written again.
    EXPECT_EQ(file.publish(exe + ".000.exe", status), Naming::taken);
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(readFile(exe + ".000.exe"), "older");
    EXPECT_EQ(file.publish(exe + ".001.exe", status), Naming::named);
    EXPECT_EQ(readFile(exe + ".001.exe"), "newer");
    EXPECT_EQ(readFile(exe + ".000.exe"), "older");
}

TEST_P(StagedFileWays, WhatIsNotPublishedIsRemoved) {
    {
        StagedFile discarded;
        ASSERT_TRUE(discarded.create(exe).ok());
        put(discarded, "half");
        discarded.discard();
        EXPECT_FALSE(discarded.isOpen());
        // Never discarded by hand: the inner block ends here so that the destructor runs before
        // the folder is listed.
        StagedFile dropped;
        ASSERT_TRUE(dropped.create(exe).ok());
        put(dropped, "half");
    }
    EXPECT_EQ(namesIn(dir.path()), Names{"Kesmora.exe"});
}

// What a crashed job left is removed by the next one; what a running job still makes is not.
TEST_P(StagedFileWays, LeftoversGoUnlessAJobStillHoldsThem) {
    // crash1 is six lowercase letters and digits, so it fits the pattern and must go; the single x
    // below does not fit and must stay.
    writeFile(dir.file("Kesmora.exe.unfinished-crash1.tmp"), "left by a crash");
    writeFile(dir.file("Kesmora.exe.unfinished-x.tmp"), "not a name of ours");
    StagedFile running;
    ASSERT_TRUE(running.create(exe).ok());
    put(running, "still being made");
    Names runningNames;
    for (const std::string& name : namesIn(dir.path())) {
        // The planted leftover is not counted, so the result is the same whether or not running's
        // own create() has already removed it.
        if (isUnfinished(name) && name != "Kesmora.exe.unfinished-crash1.tmp") {
            runningNames.push_back(name);
        }
    }
    EXPECT_EQ(runningNames.size(), GetParam() ? 1u : 0u) << "a name only where one is needed";

    StagedFile next;
    ASSERT_TRUE(next.create(exe).ok());
    EXPECT_FALSE(testing_support::exists(dir.file("Kesmora.exe.unfinished-crash1.tmp")));
    EXPECT_TRUE(testing_support::exists(dir.file("Kesmora.exe.unfinished-x.tmp")));
    for (const std::string& name : runningNames) {
        EXPECT_TRUE(testing_support::exists(dir.file(name))) << name;
    }
    IoStatus status;
    // Covers the way without a name too, where runningNames is empty and the loop above checks
    // nothing.
    EXPECT_EQ(running.publish(exe + ".000.exe", status), Naming::named) << status.reason();
    EXPECT_EQ(readFile(exe + ".000.exe"), "still being made");
}

// A file whose removal fails (after its sync failed) is left unfinished, never with a
// result's name, and the next job removes it.
TEST_P(StagedFileWays, WhatCouldNotBeRemovedTheNextJobRemoves) {
    {
        StagedFile failed;
        ASSERT_TRUE(failed.create(exe).ok());
        put(failed, "half");
        testing_support::ScopedIoFaultHook failSyncAndRemove(
            [](IoCall call) { return call == IoCall::sync || call == IoCall::remove ? EIO : 0; });
        IoStatus status;
        EXPECT_EQ(failed.publish(exe + ".000.exe", status), Naming::failed);
        EXPECT_FALSE(status.ok());
    }
    const Names left = namesIn(dir.path());
    EXPECT_EQ(left.size(), GetParam() ? 2u : 1u) << "a name only where one is needed";
    for (const std::string& name : left)
        EXPECT_TRUE(name == "Kesmora.exe" || isUnfinished(name));
    StagedFile next;
    ASSERT_TRUE(next.create(exe).ok());
    next.discard();
    EXPECT_EQ(namesIn(dir.path()), Names{"Kesmora.exe"});
}

#if defined(__linux__)
// A file system without renameat2's no-replace flag and without hard links leaves a plain
// rename, which would replace a file: the name is checked first.
TEST(StagedFileTest, WithoutANoReplaceRenameOrLinksAFileIsStillNeverReplaced) {
    testing_support::TempDir dir;
    const std::string exe = dir.file("Kesmora.exe");
    writeFile(exe, "target");
    writeFile(exe + ".000.exe", "older");
    // The naming calls of each publish in turn: renameat2 knows no such flag, link finds no
    // hard links, and the rename is left.
    const std::vector<int> answers = {EINVAL, EPERM, EINVAL, EPERM, 0};
    std::size_t namings = 0;
    const testing_support::ScopedIoFaultHook oldFileSystem([&](IoCall call) {
        if (call == IoCall::openUnnamed) return EOPNOTSUPP;
        if (call != IoCall::name) return 0;
        return namings < answers.size() ? answers[namings++] : EIO;
    });
    StagedFile file;
    ASSERT_TRUE(file.create(exe).ok());
    put(file, "newer");
    IoStatus status;
    EXPECT_EQ(file.publish(exe + ".000.exe", status), Naming::taken);
    EXPECT_EQ(readFile(exe + ".000.exe"), "older");
    EXPECT_EQ(namings, 2u) << "no rename is tried over a name that is taken";
    EXPECT_EQ(file.publish(exe + ".001.exe", status), Naming::named) << status.reason();
    EXPECT_EQ(namings, 5u);
    EXPECT_EQ(readFile(exe + ".001.exe"), "newer");
    EXPECT_EQ(namesIn(dir.path()),
              (Names{"Kesmora.exe", "Kesmora.exe.000.exe", "Kesmora.exe.001.exe"}));
}
#endif

#if defined(_WIN32)
// Windows has only the named way.
INSTANTIATE_TEST_SUITE_P(Named, StagedFileWays, ::testing::Values(true));
#else
INSTANTIATE_TEST_SUITE_P(BothWays, StagedFileWays, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "TemporaryName" : "NoName";
                         });
#endif

}  // namespace
