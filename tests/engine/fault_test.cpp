// Disk-full faults, made with a file size limit in a child process.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include "engine/patcher.h"
#include "support/patcher_fixture.h"

namespace {

using testing_support::exists;
using testing_support::readFile;
using testing_support::recordedMessages;
using testing_support::recordMessage;

// In the child: writes beyond `bytes` fail with EFBIG instead of killing the process.
void limitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
}

// Ends the child: its messages on standard error, one per line, and the error flag as the
// exit code.
[[noreturn]] void finish(const Patcher& patcher) {
    for (const std::string& m : recordedMessages()) std::fprintf(stderr, "%s|", m.c_str());
    std::fflush(stderr);
    std::_Exit(patcher.hasError() ? 1 : 0);
}

class DiskFullTest : public testing_support::PatcherFixture {
protected:
    DiskFullTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(DiskFullTest, AFailedCopyIsReportedAndRemoved) {
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01"));
    EXPECT_EXIT(
        {
            limitFileSize(1000);
            Patcher patcher(exe().c_str(), path.c_str(), "S", recordMessage);
            finish(patcher);
        },
        ::testing::ExitedWithCode(1), "Error copying data to new executable\\|");
    EXPECT_FALSE(exists(newExe(0)));
    EXPECT_EQ(readFile(exe()), target);
}

TEST_F(DiskFullTest, AFailedWritePassIsNeverReportedAsSuccess) {
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01"));
    const std::string name = newExe(0);
    const auto editOnAFullDisk = [&] {
        Patcher patcher(exe().c_str(), path.c_str(), "S", recordMessage);
        // Writes at or past 2 KiB now fail, as they would on a failing disk.
        limitFileSize(2048);
        const unsigned char old[] = {static_cast<unsigned char>(target[3000])};
        const unsigned char now[] = {0};
        const Patch edit{3000, old, now, 1};
        patcher.applyEdits(&edit, 1, false);
        finish(patcher);
    };
    EXPECT_EXIT(editOnAFullDisk(), ::testing::ExitedWithCode(1),
        "Patch successfully applied![^|]*\\|Error writing patched data to [^|]*\\. The incomplete "
        "file has been deleted\\.\\|");
    EXPECT_FALSE(exists(name));
    EXPECT_EQ(readFile(exe()), target);
}

}  // namespace

#endif
