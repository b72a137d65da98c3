// Faults of the disk, the folder and the data files, made on purpose: a full disk (a file size
// limit, or a tiny tmpfs), a read-only folder, a patch file that can be read only once, and
// targets that are no program. In every case the target stays byte for byte as it was.
#include <gtest/gtest.h>

#if !defined(_WIN32)

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/patcher.h"
#include "files/file_copy.h"
#include "files/file_open.h"
#include "files/read_window.h"
#include "files/text_stream.h"
#include "support/fault_injection.h"
#include "support/io_fault_hook.h"
#include "support/patcher_fixture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildOutcome;
using testing_support::exists;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::recordMessage;
using testing_support::runInChild;
using testing_support::skipChild;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

// In a child: writes beyond `bytes` fail with EFBIG instead of killing the process.
void limitFileSize(rlim_t bytes) {
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{bytes, bytes};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::abort();
}

// A child's exit code: 1 when the job ended with its error flag set.
int errorCode(const JobOutcome& patcher) {
    return !patcher.succeeded() ? 1 : 0;
}

const char kCopyFailed[] = "Error copying data to new executable";

// What comes first when the copy of `exe` fails: both files and the system's reason.
std::string copyError(const std::string& exe, const std::string& reason) {
    return "Error copying " + exe + " to " + exe + ".000.exe: " + reason;
}

class DiskFullTest : public testing_support::PatcherFixture {};

// Where the kernel cannot copy between the two files (across file systems on an older kernel,
// say), as the fault hook has it here.
int kernelCopyUnsupported(IoCall call) {
    return call == IoCall::copy ? EXDEV : 0;
}

TEST_F(DiskFullTest, AFailedCopyIsReportedAndRemoved) {
    struct Case {
        const char* what;
        bool inBlocks;
        std::size_t targetSize;
    };
    // A file is copied by the kernel. Where the kernel cannot, it is copied through the
    // stream's buffer instead: a large one fails in a write, a small one only when the close
    // writes the buffer out.
    const Case cases[] = {{"the kernel's copy fails", false, 64 * 1024},
                          {"a write of the block copy fails", true, 64 * 1024},
                          {"the close after the block copy fails", true, 1500}};
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = exe();
        target = testing_support::patternBytes(c.targetSize);
        writeFile(name, target);
        const ChildOutcome out = runInChild([&] {
            limitFileSize(1000);
            const testing_support::ScopedIoFaultHook hook(
                [&c](IoCall call) { return c.inBlocks ? kernelCopyUnsupported(call) : 0; });
            const JobOutcome patcher =
                testing_support::runPatcher(name.c_str(), path.c_str(), "S", nullptr, 0);
            return errorCode(patcher);
        });
        EXPECT_EQ(out.exitCode, 1);
        EXPECT_EQ(out.messages, (Messages{copyError(name, "File too large"), kCopyFailed}));
        EXPECT_FALSE(exists(name + ".000.exe"));
        EXPECT_EQ(readFile(name), target);
    }
}

// The target fails to read while it is copied: the reason is reported, never taken for the end
// of the file, and no file is left. The kernel's copy reads a file; where it cannot, the block
// copy reads it through the stream, after the patch file's one read.
TEST_F(DiskFullTest, ATargetThatFailsToReadDuringTheCopy) {
    struct Case {
        const char* what;
        bool inBlocks;
        IoCall failing;
        int nth;
    };
    const Case cases[] = {{"the kernel's copy fails to read", false, IoCall::copy, 1},
                          {"a read of the block copy fails", true, IoCall::read, 2}};
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = exe();
        writeFile(name, target);
        testing_support::recordedMessages().clear();
        int calls = 0;
        {
            testing_support::ScopedIoFaultHook failRead([&](IoCall call) {
                if (call == c.failing && ++calls == c.nth) return EIO;
                return c.inBlocks ? kernelCopyUnsupported(call) : 0;
            });
            const JobOutcome patcher =
                testing_support::runPatcher(name.c_str(), path.c_str(), "S", nullptr, 0);
            EXPECT_FALSE(patcher.succeeded());
        }
        EXPECT_EQ(messages(), (Messages{copyError(name, std::strerror(EIO)), kCopyFailed}));
        EXPECT_FALSE(exists(name + ".000.exe"));
    }
}

TEST_F(DiskFullTest, ATmpfsThatFillsUpDuringTheCopy) {
    const fs::path disk = dir.path() / "disk";
    const fs::path after = dir.path() / "after";
    fs::create_directory(disk);
    fs::create_directory(after);
    const std::string exeOnDisk = (disk / "Kesmora.exe").string();
    target = testing_support::patternBytes(40 * 1024);
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01"));
    const ChildOutcome out = runInChild([&] {
        std::string why = testing_support::privateMounts();
        if (why.empty()) why = testing_support::mountSmallDisk(disk.string(), 64 * 1024);
        if (!why.empty()) return skipChild(why);
        writeFile(exeOnDisk, target);
        int code;
        {
            const JobOutcome patcher =
                testing_support::runPatcher(exeOnDisk.c_str(), path.c_str(), "S", nullptr, 0);
            code = errorCode(patcher);
        }
        // The tmpfs vanishes with this process: what it holds is copied where the test sees it.
        for (const std::string& name : namesIn(disk)) {
            writeFile((after / name).string(), readFile((disk / name).string()));
        }
        return code;
    });
    if (out.skipped()) GTEST_SKIP() << "cannot mount a small tmpfs here: " << out.messages[0];
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.messages,
              (Messages{copyError(exeOnDisk, "No space left on device"), kCopyFailed}));
    EXPECT_EQ(namesIn(after), std::vector<std::string>{"Kesmora.exe"});
    EXPECT_EQ(readFile((after / "Kesmora.exe").string()), target);
}

// Reading /proc/self/mem at offset 0 (an address nothing is mapped at) fails with EIO: a
// real read error, from the system itself, for each reader.
TEST(ReadErrorTest, ARealReadErrorIsNeverTakenForData) {
    const char* memory = "/proc/self/mem";
    const std::string reason = std::strerror(EIO);

    TextStream stream;
    ASSERT_TRUE(stream.open(memory));
    EXPECT_EQ(stream.get(), EOF);
    EXPECT_EQ(stream.readStatus().reason(), reason);

    std::FILE* file = openForReading(memory);
    ASSERT_NE(file, nullptr);
    ReadWindow window(file);
    unsigned char bytes[4];
    EXPECT_FALSE(window.read(0, bytes, sizeof bytes));
    EXPECT_EQ(window.status().reason(), reason);

    testing_support::TempDir dir;
    std::FILE* copy = std::fopen(dir.file("copy").c_str(), "wb");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copyFileData(file, copy).reason(), reason);
    std::fclose(copy);
    std::fclose(file);
}

class FolderFaultTest : public testing_support::PatcherFixture {};

TEST_F(FolderFaultTest, AReadOnlyFolderGetsTheCopyMessage) {
    const std::string path = patchFile("[S]\n" + lineAt(0x10, "\x01"));
    const ChildOutcome out = runInChild([&] {
        std::string why = testing_support::privateMounts();
        if (why.empty()) why = testing_support::mountReadOnly(dir.path().string());
        if (!why.empty()) return skipChild(why);
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
        return errorCode(patcher);
    });
    if (out.skipped()) GTEST_SKIP() << "cannot mount a read-only folder here: " << out.messages[0];
    EXPECT_TRUE(out.exited) << "ended by signal " << out.signal;
    EXPECT_EQ(out.exitCode, 1);
    EXPECT_EQ(out.messages, Messages{kCopyFailed});
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"Kesmora.exe", "patchData.ini"}));
    EXPECT_EQ(readFile(exe()), target);
}

class PatchFileFaultTest : public testing_support::PatcherFixture {};

TEST_F(PatchFileFaultTest, APatchFileThatIsAFifoIsRefusedAndNothingIsReadFromIt) {
    // A program stands ready to write into it, yet it is no file on disk.
    const std::string path = dir.file("patches.fifo");
    testing_support::FifoFeed feed(path, "[S]\n" + lineAt(0x10, "\x01"));
    const JobOutcome patcher =
        testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
    EXPECT_EQ(patcher.fault, JobOutcome::Fault::cannotOpen);
    EXPECT_EQ(patcher.file, path);
    EXPECT_EQ(patcher.status.reason(), "is not a file");
    EXPECT_EQ(messages(), Messages{"Could not find file: " + path});
    EXPECT_FALSE(exists(newExe(0)));
}

TEST_F(PatchFileFaultTest, APatchFileThatIsNoFileIsNotFound) {
    const std::string notAFile = dir.file("patchData");
    fs::create_directory(notAFile);
    for (const std::string& path : {notAFile, dir.file("vanished.ini")}) {
        SCOPED_TRACE(path);
        testing_support::recordedMessages().clear();
        const JobOutcome patcher =
            testing_support::runPatcher(exe().c_str(), path.c_str(), "S", nullptr, 0);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), Messages{"Could not find file: " + path});
        EXPECT_FALSE(exists(newExe(0)));
        EXPECT_EQ(readFile(exe()), target);
    }
}

class TargetFaultTest : public testing_support::PatcherFixture {};

TEST_F(TargetFaultTest, ATargetThatIsNoProgramEndsWithAMessage) {
    struct Case {
        const char* what;
        bool folder;
        Messages messages;
        std::vector<std::string> left;  // the folder's names afterwards
    };
    const Case cases[] = {
        {"a folder named Kesmora.exe",
         true,
         {"Kesmora.exe not found."},
         {"Kesmora.exe", "patchData.ini"}},
        {"an empty file",
         false,
         {"Patch 1: patch did not match data from file", "Failed to apply patch"},
         {"Kesmora.exe", "Kesmora.exe.000.exe", "patchData.ini"}},
    };
    patchFile("[S]\n" + lineAt(0x10, "\x01"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(exe());
        fs::remove(newExe(0));
        if (c.folder) {
            fs::create_directory(exe());
        } else {
            writeFile(exe(), "");
        }
        testing_support::recordedMessages().clear();
        // As the dialog runs it: relative names in the working folder.
        testing_support::WorkingDirectory here(dir.path());
        const JobOutcome patcher =
            testing_support::runPatcher("Kesmora.exe", "patchData.ini", "S", nullptr, 0);
        EXPECT_FALSE(patcher.succeeded());
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(namesIn(dir.path()), c.left);
        if (c.folder) {
            EXPECT_TRUE(fs::is_empty(exe()));
        } else {
            EXPECT_EQ(readFile(exe()), "");
            EXPECT_EQ(readFile(newExe(0)), "");
        }
    }
}

}  // namespace

#endif
