#include "files/block_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/file_open.h"
#include "support/io_fault_hook.h"
#include "support/test_files.h"

namespace {

// An existing file for reading and writing in place, as the new executable is while it is made.
std::FILE* openToUpdate(const std::string& path) {
    return std::fopen(path.c_str(), "r+b");
}

using testing_support::patternBytes;
using testing_support::readFile;

struct Write {
    std::uint64_t offset;
    std::string bytes;
};

// Writes through a BlockWriter and returns the file; `expected` gets the same writes, one by one.
std::string writeThrough(const std::vector<Write>& writes, std::string& expected) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("f"), expected);
    std::FILE* file = openToUpdate(dir.file("f"));
    EXPECT_NE(file, nullptr);
    BlockWriter writer(file);
    for (const Write& w : writes) {
        writer.write(w.offset, reinterpret_cast<const unsigned char*>(w.bytes.data()), w.bytes.size());
        expected.replace(w.offset, w.bytes.size(), w.bytes);
    }
    EXPECT_TRUE(writer.flush());
    std::fclose(file);
    return readFile(dir.file("f"));
}

TEST(BlockWriterTest, HasTheEffectOfEachWriteInTurn) {
    const std::string base = patternBytes(5 * 4096 + 123);
    const std::vector<std::vector<Write>> lists = {
        {{10, "ab"}, {20, "cd"}, {4095, "ef"}, {8191, "g"}},  // in order, across block edges
        {{30, "xyz"}, {31, "Q"}, {29, "RS"}},                  // overlapping: the later wins
        {{9000, "a"}, {100, "b"}, {9001, "c"}, {101, "d"}},    // back and forth between blocks
        {{5, std::string(9000, 'L')}, {6, "s"}},               // longer than a block
        {{base.size() - 2, "zz"}, {base.size() - 5, "yy"}},    // at the very end
        {{4094, std::string(4100, 'M')}, {4096, "n"}},         // ends past the first block
    };
    for (const std::vector<Write>& writes : lists) {
        std::string expected = base;
        EXPECT_EQ(writeThrough(writes, expected), expected);
    }
}

TEST(BlockWriterTest, MatchesWritingOneByOneForRandomLists) {
    std::mt19937 random(7);
    const std::string base = patternBytes(64 * 1024);
    for (int round = 0; round < 20; ++round) {
        std::vector<Write> writes;
        const bool sorted = round % 2 == 0;
        std::uint64_t next = 0;
        for (int i = 0; i < 300; ++i) {
            const std::size_t size = 1 + random() % 8;
            std::uint64_t offset = sorted ? next : random() % (base.size() - size);
            if (offset + size > base.size()) break;
            next = offset + random() % 300;
            writes.push_back({offset, std::string(size, static_cast<char>('A' + i % 26))});
        }
        std::string expected = base;
        EXPECT_EQ(writeThrough(writes, expected), expected) << "round " << round;
    }
}

// Two strings in one block make the writer read the block to lay them in. If that read fails,
// the bytes between them are unknown: writing the block back would put whatever the buffer
// held (zeros) into the file.
TEST(BlockWriterTest, AFailedReadOfAGatheredBlockWritesNothingAtAll) {
    testing_support::TempDir dir;
    const std::string base = patternBytes(4 * 4096);
    testing_support::writeFile(dir.file("f"), base);
    std::FILE* file = openToUpdate(dir.file("f"));
    ASSERT_NE(file, nullptr);
    BlockWriter writer(file);
    const unsigned char ab[] = {'a', 'b'}, cd[] = {'c', 'd'}, ef[] = {'e', 'f'};
    {
        testing_support::ScopedIoFaultHook failReads(
            [](IoCall call) { return call == IoCall::read ? EIO : 0; });
        writer.write(10, ab, 2);
        writer.write(20, cd, 2);
    }
    // Nothing after the failure is written either, even where no read is needed.
    writer.write(3 * 4096, ef, 2);
    EXPECT_FALSE(writer.flush());
    EXPECT_FALSE(writer.status().ok());
    EXPECT_EQ(writer.status().reason(), std::strerror(EIO));
    std::fclose(file);
    EXPECT_EQ(testing_support::readFile(dir.file("f")), base);
}

TEST(BlockWriterTest, AFailedWriteIsReportedWithTheSystemsReason) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("f"), patternBytes(4096));
    std::FILE* file = openToUpdate(dir.file("f"));
    ASSERT_NE(file, nullptr);
    BlockWriter writer(file);
    const unsigned char ab[] = {'a', 'b'};
    testing_support::ScopedIoFaultHook failWrites(
        [](IoCall call) { return call == IoCall::write ? ENOSPC : 0; });
    writer.write(10, ab, 2);
    EXPECT_FALSE(writer.flush());
    EXPECT_EQ(writer.status().reason(), std::strerror(ENOSPC));
    std::fclose(file);
}

}  // namespace
