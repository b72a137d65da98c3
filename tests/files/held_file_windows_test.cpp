// Windows only: the new or unfinished file held by another program for a moment. The hold is
// a handle of this process without delete sharing (Windows checks sharing between the handles
// of one process as between processes), and time is the test's own (support/wait_clock.h),
// so that a wait of two seconds takes none.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "files/staged_file.h"
#include "support/sharing_violation.h"
#include "support/test_files.h"
#include "support/wait_clock.h"

namespace {

using fileSystem::Naming;
using std::chrono::milliseconds;
using testing_support::FakeWaitClock;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::sharingViolationText;
using testing_support::writeFile;
using Names = std::vector<std::string>;
using Pauses = std::vector<milliseconds>;

bool removeWithWait(const std::string& path) {
    HeldFileWait wait;
    return fileSystem::removeFile(path, wait).ok();
}

// Another program's handle on a file: it lets others read and write, never delete or rename.
class Hold {
public:
    explicit Hold(const std::string& path, DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE)
        : handle_(CreateFileW(std::filesystem::u8path(path).c_str(), GENERIC_READ, sharing, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~Hold() { release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

    bool held() const { return handle_ != INVALID_HANDLE_VALUE; }
    void release() {
        if (held()) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE handle_;
};

class HeldFileTest : public ::testing::Test {
protected:
    HeldFileTest() { writeFile(exe, "target"); }

    // The unfinished file of `file`, made and filled.
    std::string makeUnfinished(StagedFile& file, const std::string& bytes) {
        EXPECT_TRUE(file.create(exe).ok());
        EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file.stream()), bytes.size());
        for (const std::string& name : namesIn(dir.path())) {
            if (StagedFile::isUnfinishedName(name, "Kesmora.exe")) return dir.file(name);
        }
        ADD_FAILURE() << "no unfinished file";
        return std::string();
    }

    testing_support::TempDir dir;
    std::string exe = dir.file("Kesmora.exe");
    std::string result = dir.file("Kesmora.exe.000.exe");
    FakeWaitClock clock;
};

TEST_F(HeldFileTest, AFileHeldWhenItIsNamedIsNamedOnceItIsLetGo) {
    StagedFile file;
    Hold scanner(makeUnfinished(file, "complete"));
    ASSERT_TRUE(scanner.held());
    clock.onPause = [&scanner](std::size_t pauses) {
        if (pauses == 3) scanner.release();
    };
    IoStatus status;
    EXPECT_EQ(file.publish(result, status), Naming::named) << status.reason();
    // Refused at 0, 10 and 30 ms; named at 70 ms, the first try after the hold.
    EXPECT_EQ(clock.pauses(), (Pauses{milliseconds(10), milliseconds(20), milliseconds(40)}));
    EXPECT_EQ(readFile(result), "complete");
    EXPECT_EQ(namesIn(dir.path()), (Names{"Kesmora.exe", "Kesmora.exe.000.exe"}));
}

TEST_F(HeldFileTest, AHoldThatOutlastsTheWaitFailsWithTheReasonAndNoResult) {
    StagedFile file;
    Hold scanner(makeUnfinished(file, "complete"));
    ASSERT_TRUE(scanner.held());
    IoStatus status;
    EXPECT_EQ(file.publish(result, status), Naming::failed);
    EXPECT_EQ(status.reason().rfind(sharingViolationText(), 0), 0u) << status.reason();
    EXPECT_FALSE(file.isOpen());
    // About two seconds in all: the name's tries use up the file's wait, and the removal of
    // the unfinished file, which the hold refuses too, is tried once more without a pause.
    EXPECT_EQ(clock.elapsed(), milliseconds(2000));
    EXPECT_EQ(clock.pauses().size(), 12u);
    // Nothing under a result's name; what is left has its unfinished name.
    Names left = namesIn(dir.path());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(StagedFile::isUnfinishedName(left[1], "Kesmora.exe")) << left[1];

    // Once let go, the next job removes it and gives its own file the name.
    scanner.release();
    StagedFile next;
    ASSERT_TRUE(next.create(exe).ok());
    std::fputs("next", next.stream());
    EXPECT_EQ(next.publish(result, status), Naming::named) << status.reason();
    EXPECT_EQ(namesIn(dir.path()), (Names{"Kesmora.exe", "Kesmora.exe.000.exe"}));
    EXPECT_EQ(readFile(result), "next");
}

// Removing the named file waits for a holder that lets others read only.
TEST_F(HeldFileTest, RemovingWaitsForTheHolder) {
    writeFile(result, "named");
    Hold reader(result, FILE_SHARE_READ);
    ASSERT_TRUE(reader.held());
    clock.onPause = [&reader](std::size_t pauses) {
        if (pauses == 4) reader.release();
    };
    HeldFileWait wait;
    EXPECT_TRUE(fileSystem::removeFile(result, wait).ok());
    EXPECT_EQ(clock.pauses().size(), 4u);
    EXPECT_FALSE(testing_support::exists(result));
}

// A missing path, a folder, a read-only file, a name that is taken: waiting would change none.
TEST_F(HeldFileTest, FailuresThatWaitingCannotChangeAreReportedAtOnce) {
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(std::filesystem::u8path(folder));
    const std::string readOnly = dir.file("read-only");
    writeFile(readOnly, "kept");
    ASSERT_TRUE(
        SetFileAttributesW(std::filesystem::u8path(readOnly).c_str(), FILE_ATTRIBUTE_READONLY));
    struct Case {
        const char* what;
        std::function<bool()> fails;
    };
    const Case cases[] = {
        {"removing a missing file", [&] { return !removeWithWait(dir.file("none")); }},
        {"removing a folder", [&] { return !removeWithWait(folder); }},
        {"removing a read-only file", [&] { return !removeWithWait(readOnly); }},
        {"creating in a missing folder",
         [&] {
             StagedFile file;
             return !file.create(dir.file("none/Kesmora.exe")).ok();
         }},
        {"naming over a file",
         [&] {
             writeFile(result, "older");
             StagedFile file;
             makeUnfinished(file, "newer");
             IoStatus status;
             return file.publish(result, status) == Naming::taken;
         }},
        {"naming over a folder",
         [&] {
             StagedFile file;
             makeUnfinished(file, "newer");
             IoStatus status;
             return file.publish(folder, status) == Naming::taken;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t pausesBefore = clock.pauses().size();
        EXPECT_TRUE(c.fails());
        EXPECT_EQ(clock.pauses().size(), pausesBefore);
    }
    SetFileAttributesW(std::filesystem::u8path(readOnly).c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
