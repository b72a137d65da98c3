#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/patcher.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"
#include "support/unopenable_file.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using testing_support::recordMessage;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

class NewExeTest : public testing_support::PatcherFixture {
protected:
    // Runs a job whose one patch matches, and returns the messages.
    Messages run() {
        testing_support::recordedMessages().clear();
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
        return messages();
    }
    void take(int serial) { writeFile(newExe(serial), "taken"); }
    std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01"));
};

TEST_F(NewExeTest, UsesTheLowestFreeSerial) {
    struct Case {
        std::vector<int> taken;
        int expected;
    };
    const Case cases[] = {{{}, 0},
                          {{0, 1}, 2},
                          {{1}, 0},
                          {{0, 1, 2, 3, 4, 5, 6, 7, 8}, 9},
                          {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10}};
    for (const Case& c : cases) {
        for (int serial = 0; serial < 12; ++serial)
            std::filesystem::remove(newExe(serial));
        for (int serial : c.taken)
            take(serial);
        EXPECT_EQ(run(), Messages{successMessage(c.expected)});
        EXPECT_EQ(readFile(newExe(c.expected)), patched(0x10, "\x01"));
        for (int serial : c.taken)
            EXPECT_EQ(readFile(newExe(serial)), "taken");
    }
}

TEST_F(NewExeTest, WritesThreeDigitsUpTo998AndNeverTries999) {
    for (int serial = 0; serial < 99; ++serial)
        take(serial);
    EXPECT_EQ(run(), Messages{successMessage(99)});
    EXPECT_EQ(run(), Messages{successMessage(100)});
    for (int serial = 101; serial <= 998; ++serial)
        take(serial);

    EXPECT_EQ(run(), Messages{"Error creating backup file"});
    EXPECT_FALSE(exists(exe() + ".999.exe"));
    EXPECT_EQ(readFile(newExe(998)), "taken");
}

// The last free name is used, whether it is free at the start or becomes the next free one
// when another file takes the name chosen.
TEST_F(NewExeTest, The998thNameIsTheLastOneUsed) {
    for (int serial = 0; serial <= 997; ++serial)
        take(serial);
    EXPECT_EQ(run(), Messages{successMessage(998)});
    EXPECT_EQ(readFile(newExe(998)), patched(0x10, "\x01"));
    EXPECT_FALSE(exists(exe() + ".999.exe"));

    std::filesystem::remove(newExe(998));
    std::filesystem::remove(newExe(997));
    bool intruded = false;
    testing_support::ScopedIoFaultHook intrude([&](IoCall call) {
        if (call == IoCall::name && !intruded) {
            intruded = true;
            take(997);
        }
        return 0;
    });
    EXPECT_EQ(run(), Messages{successMessage(998)});
    EXPECT_EQ(readFile(newExe(997)), "taken");
    EXPECT_EQ(readFile(newExe(998)), patched(0x10, "\x01"));
    EXPECT_FALSE(exists(exe() + ".999.exe"));
}

TEST_F(NewExeTest, AnEmptyFileTakesItsName) {
    writeFile(newExe(0), "");
    EXPECT_EQ(run(), Messages{successMessage(1)});
    EXPECT_EQ(readFile(newExe(0)), "");
}

TEST_F(NewExeTest, EachJobMakesANewFile) {
    run();
    run();
    EXPECT_EQ(readFile(newExe(0)), patched(0x10, "\x01"));
    EXPECT_EQ(readFile(newExe(1)), patched(0x10, "\x01"));
    EXPECT_EQ(readFile(exe()), target);
}

TEST_F(NewExeTest, CopiesEveryByteValueUnchanged) {
    // Past the copy's block size too, with CR, LF and 0x1A at every block boundary.
    target = testing_support::patternBytes(3 * 1024 * 1024 + 17);
    writeFile(exe(), target);
    path = patchFile("[S]\n" + lineAt(0x300001, "\x0D\x0A\x1A"));
    EXPECT_EQ(run(), Messages{successMessage(0)});
    EXPECT_EQ(readFile(newExe(0)), patched(0x300001, "\x0D\x0A\x1A"));
}

TEST_F(NewExeTest, AnEmptyTargetGivesAnEmptyCopy) {
    writeFile(exe(), "");
    path = patchFile("[S]\n0 0  \n");
    EXPECT_EQ(run(), Messages{successMessage(0)});
    EXPECT_EQ(readFile(newExe(0)), "");
}

// A name is free only when nothing has it: what cannot be opened takes its name all the same,
// and the job makes the next free one, leaving the other as it was.
TEST_F(NewExeTest, ANameThatAnythingHasIsTakenEvenIfItCannotBeOpened) {
    namespace fs = std::filesystem;
    using testing_support::UnopenableFile;
    struct Case {
        const char* what;
        // Takes the names; what it returns holds them for the job's life.
        std::function<std::unique_ptr<UnopenableFile>()> takeNames;
        int expected;
    };
    const Case cases[] = {
        {"a folder",
         [&] {
             fs::create_directory(newExe(0));
             return nullptr;
         },
         1},
        // On Windows held open by another program, without sharing.
        {"a file that cannot be opened",
         [&] {
             take(0);
             return std::make_unique<UnopenableFile>(newExe(0));
         },
         1},
        {"a file that cannot be opened at the next serial",
         [&] {
             take(0);
             take(1);
             return std::make_unique<UnopenableFile>(newExe(1));
         },
         2},
#if !defined(_WIN32)
        {"a link to nowhere",
         [&] {
             fs::create_symlink("nowhere", newExe(0));
             return nullptr;
         },
         1},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int serial = 0; serial < 4; ++serial)
            fs::remove_all(newExe(serial));
        {
            const std::unique_ptr<UnopenableFile> holder = c.takeNames();
            EXPECT_EQ(run(), Messages{successMessage(c.expected)});
        }
        EXPECT_EQ(readFile(newExe(c.expected)), patched(0x10, "\x01"));
        for (int serial = 0; serial < c.expected; ++serial) {
            EXPECT_TRUE(fs::is_directory(newExe(serial)) || fs::is_symlink(newExe(serial)) ||
                        readFile(newExe(serial)) == "taken");
        }
        EXPECT_FALSE(exists(newExe(c.expected + 1)));
    }
}

#if !defined(_WIN32)
// A name that the system cannot even ask about is not taken: every other name would meet the
// same, so no file is made, as today.
TEST_F(NewExeTest, ANameTooLongStopsTheCopy) {
    const std::string longExe = dir.file(std::string(250, 'k') + ".exe");
    writeFile(longExe, target);
    testing_support::recordedMessages().clear();
    const JobOutcome outcome =
        testing_support::runPatcher(longExe.c_str(), path.c_str(), "S", nullptr, 0);
    EXPECT_EQ(messages(), Messages{"Error copying data to new executable"});
    EXPECT_EQ(outcome.newFile, "");
}
#endif

}  // namespace
