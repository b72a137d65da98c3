// Whole patch jobs over real files, run under valgrind's memcheck (see tests/CMakeLists.txt):
// every allocation of a job, on success and on each kind of failure, must be released, and
// nothing may be read before it was written.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "job/edit_table.h"
#include "job/patch_job.h"
#include "support/patcher_fixture.h"

namespace {

using testing_support::recordMessage;
using testing_support::writeFile;
using Messages = std::vector<std::string>;

// The edits go where customOffsets.ini puts them, inside the 4 KiB target: record k at
// 0x800 + 0x20 k.
std::uint32_t editOffset(int k) {
    return 0x800 + 0x20 * static_cast<std::uint32_t>(k);
}

class PatchJobMemcheck : public testing_support::PatcherFixture {
protected:
    PatchJobMemcheck() { writeGame(); }

    // Kesmora.exe, patchData.ini and customOffsets.ini of a job that succeeds.
    void writeGame() {
        target = testing_support::patternBytes(4096);
        // The target holds each edit's old bytes, as the main patch of a real game leaves them.
        EditRecords edits;
        buildDefaultEdits(edits, 0);
        for (int k = 0; k < kEditCount; ++k) {
            const Patch& record = edits.records[k];
            target.replace(editOffset(k), static_cast<std::size_t>(record.size),
                           reinterpret_cast<const char*>(record.oldBytes),
                           static_cast<std::size_t>(record.size));
        }
        writeFile(exe(), target);
        std::string offsets = "[US 1.02D]\n";
        for (int k = 0; k < kEditCount; ++k) {
            char line[16];
            std::snprintf(line, sizeof line, "%08X\n", static_cast<unsigned>(editOffset(k)));
            offsets += line;
        }
        writeFile(dir.file("customOffsets.ini"), offsets);
        patchFile("[US 1.02D]\n" + lineAt(0x10, "\xEB\x1A") + lineAt(0x40, "\x90"));
    }

    JobOutcome run() {
        testing_support::recordedMessages().clear();
        testing_support::WorkingDirectory here(dir.path());
        PatchJobInputs inputs;
        inputs.selections = Selections{4, 0, true, 52000};
        inputs.report = &recordMessage;
        return testing_support::runJob(inputs);
    }
};

TEST_F(PatchJobMemcheck, AWholeJobPatchesAndEdits) {
    const JobOutcome result = run();
    EXPECT_TRUE(result.succeeded());
    EXPECT_EQ(result.newFile, "Kesmora.exe.000.exe");
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("Patch successfully applied!", 0), 0u);
    const std::string copy = testing_support::readFile(newExe(0));
    ASSERT_EQ(copy.size(), target.size());
    EXPECT_EQ(copy.substr(0x10, 2), "\xEB\x1A");
    EXPECT_EQ(copy.substr(editOffset(0), 1), "\x30") << "1600x1200";
    EXPECT_EQ(copy.substr(editOffset(6), 4), std::string("\x20\xCB\x00\x00", 4)) << "52000";
    EXPECT_EQ(testing_support::readFile(exe()), target);
}

TEST_F(PatchJobMemcheck, EveryKindOfFailureReleasesWhatItTook) {
    struct Case {
        const char* what;
        const char* file;     // rewritten for the case
        std::string text;     // empty: the file is removed
        std::string message;  // the last one
    };
    const Case cases[] = {
        {"no custom offsets file", "customOffsets.ini", "",
         "Could not find offset file data \"customOffsets.ini\""},
        {"a malformed patch line", "patchData.ini",
         "[US 1.02D]\n" + lineAt(0x10, "\x01") + "20 1 7 01\n",
         "Invalid patch line 2 in section [US 1.02D] of file patchData.ini: the old bytes are "
         "fewer than the byte count"},
        {"a main patch that does not match", "patchData.ini", "[US 1.02D]\n10 1 00 01\n",
         "Failed to apply patch"},
        {"an edit that does not match", "Kesmora.exe", testing_support::patternBytes(4096),
         "Patch 1: patch did not match data from file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeGame();
        if (c.text.empty()) {
            std::remove(dir.file(c.file).c_str());
        } else {
            writeFile(dir.file(c.file), c.text);
        }
        const JobOutcome result = run();
        EXPECT_FALSE(result.succeeded());
        ASSERT_FALSE(messages().empty());
        EXPECT_EQ(messages().back(), c.message);
    }
}

}  // namespace
