#include "job/custom_offsets.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/text_stream.h"
#include "support/io_fault_hook.h"
#include "support/recorder.h"
#include "support/test_files.h"

namespace {

using testing_support::recordedMessages;
using testing_support::recordMessage;
using Offsets = std::vector<std::uint32_t>;
using Messages = std::vector<std::string>;
using namespace std::string_literals;

const Offsets kBuiltIn = {0x100, 0x200, 0x300, 0x400, 0x500, 0x600, 0x700, 0x800};

// Opens `path` as the job does, then reads its section.
bool readOffsetsFile(Patch* records, const std::string& path, const char* section) {
    TextStream file;
    file.open(path.c_str());
    return readCustomOffsets(records, file, section, 8, recordMessage);
}

Offsets withFirst(Offsets first) {
    Offsets offsets = kBuiltIn;
    for (std::size_t i = 0; i < first.size(); ++i)
        offsets[i] = first[i];
    return offsets;
}

struct Case {
    const char* what;
    std::optional<std::string> text;  // none: no file
    const char* section;
    bool result;
    // All eight offsets after the call, those of unmoved records included.
    Offsets offsets;
    Messages messages;
};

TEST(CustomOffsetsTest, MovesTheFirstRecordsByTheSectionsLines) {
    testing_support::TempDir dir;
    const std::string file = dir.file("customOffsets.ini");
    const Case cases[] = {
        {"three lines",
         "[GR 1.02D]\n0004A3B2\n4A3C5E  second edit\n004A3C70\n",
         "GR 1.02D",
         true,
         withFirst({0x4A3B2, 0x4A3C5E, 0x4A3C70}),
         {}},
        {"eight lines",
         "[S]\n1\n2\n3\n4\n5\n6\n7\n8\n",
         "S",
         true,
         {0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8},
         {}},
        {"nine lines",
         "[S]\n1\n2\n3\n4\n5\n6\n7\n8\n9\n",
         "S",
         false,
         kBuiltIn,
         {"9 offsets found, but only 8 patches found to edit"}},
        {"missing file",
         std::nullopt,
         "S",
         false,
         kBuiltIn,
         {"Could not find offset file data \"" + file + "\""}},
        {"missing section",
         "[T]\n00000001\n",
         "S",
         false,
         kBuiltIn,
         {"Unable to find version information in file \"" + file + "\", section [S]"}},
        {"letter case differs",
         "[big5]\n00000001\n",
         "BIG5",
         false,
         kBuiltIn,
         {"Unable to find version information in file \"" + file + "\", section [BIG5]"}},
        {"empty section", "[S]\n[T]\n00000001\n", "S", true, kBuiltIn, {}},
        {"empty section at the end", "[T]\n00000001\n[S]", "S", true, kBuiltIn, {}},
        {"remark after 8 characters",
         "[S]\n00000ABCdef remark\n",
         "S",
         true,
         withFirst({0xABC}),
         {}},
        {"CR LF", "[S]\r\n0000000A\r\n0000000B\r\n", "S", true, withFirst({0xA, 0xB}), {}},
        {"0x and one digit, at the end of the field and of the line, read as %x reads it",
         "[S]\n     0x5\n0X6\n",
         "S",
         true,
         withFirst({0x5, 0x6}),
         {}},
        {"8 spaces keep their record",
         "[S]\n        \n0000000B\n",
         "S",
         true,
         withFirst({0x100, 0xB}),
         {}},
        {"a last line without newline is not read",
         "[S]\n0000000A\n0000000B",
         "S",
         true,
         withFirst({0xA}),
         {}},
        {"a short line is read whole", "[S]\nA\n0000000B\n", "S", true, withFirst({0xA, 0xB}), {}},
        {"empty lines are skipped",
         "[S]\n\n0000000A\n\n\n0000000B\n",
         "S",
         true,
         withFirst({0xA, 0xB}),
         {}},
        {"a short last line without newline ends",
         "[S]\n0000000A\nB",
         "S",
         true,
         withFirst({0xA}),
         {}},
        {"the body ends at '['",
         "[S]\n0000000A\n0000000B [T]\n0000000C\n",
         "S",
         true,
         withFirst({0xA}),
         {}},
        // A line that ends in a NUL byte is not counted, and not read.
        {"a line ending in NUL is skipped",
         "[S]\n0000000A\n12\0\n0000000B\n"s,
         "S",
         true,
         withFirst({0xA, 0xB}),
         {}},
        {"eight lines and one ending in NUL",
         "[S]\n1\n2\n3\n4\n\0\n5\n6\n7\n8\n"s,
         "S",
         true,
         {0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8},
         {}},
        {"a NUL inside the field ends the number",
         "[S]\n00A\0BCDE\n"s,
         "S",
         true,
         withFirst({0xA}),
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(file);
        if (c.text) testing_support::writeFile(file, *c.text);
        recordedMessages().clear();
        Patch records[8];
        const unsigned char bytes[] = {0x55};
        for (int i = 0; i < 8; ++i)
            records[i] = Patch{kBuiltIn[i], bytes, bytes, 1};

        EXPECT_EQ(readOffsetsFile(records, file, c.section), c.result);
        Offsets offsets;
        for (const Patch& record : records) {
            offsets.push_back(record.offset);
            EXPECT_EQ(record.size, 1);
            EXPECT_EQ(record.oldBytes, bytes);
            EXPECT_EQ(record.newBytes, bytes);
        }
        EXPECT_EQ(offsets, c.offsets);
        EXPECT_EQ(recordedMessages(), c.messages);
    }
}

// Whichever read of the file fails, in the section or after it, no record moves: offsets read
// before the failure are no reason to go on with the others at their defaults.
TEST(CustomOffsetsTest, AFileThatFailsToReadMovesNoRecord) {
    testing_support::TempDir dir;
    const std::string file = dir.file("customOffsets.ini");
    // A section behind it makes the file take several reads.
    testing_support::writeFile(
        file, "[S]\n0000000A\n0000000B\n[T]\n" + std::string(100 * 1024, ' ') + "\n");
    const unsigned char bytes[] = {0x55};
    int failed = 0;
    for (int n = 1;; ++n) {
        SCOPED_TRACE("read " + std::to_string(n));
        int reads = 0;
        testing_support::ScopedIoFaultHook failNthRead(
            [&](IoCall call) { return call == IoCall::read && ++reads == n ? EIO : 0; });
        recordedMessages().clear();
        Patch records[8];
        for (int i = 0; i < 8; ++i)
            records[i] = Patch{kBuiltIn[i], bytes, bytes, 1};
        const bool read = readOffsetsFile(records, file, "S");
        Offsets offsets;
        for (const Patch& record : records)
            offsets.push_back(record.offset);
        if (reads < n) {
            // No read was left to fail.
            EXPECT_TRUE(read);
            EXPECT_EQ(offsets, withFirst({0xA, 0xB}));
            break;
        }
        ++failed;
        EXPECT_FALSE(read);
        EXPECT_EQ(offsets, kBuiltIn);
        EXPECT_EQ(recordedMessages(),
                  Messages{"Error reading " + file + ": " + std::strerror(EIO)});
    }
    EXPECT_GE(failed, 2) << "the file takes several reads";
}

}  // namespace
