#include "files/read_window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "files/file_open.h"
#include "support/io_fault_hook.h"
#include "support/test_files.h"

namespace {

using testing_support::patternBytes;

TEST(ReadWindowTest, ReadsWhatTheFileHoldsAtAnyOffsetInAnyOrder) {
    testing_support::TempDir dir;
    const std::string bytes = patternBytes(3 * 8192 + 100);
    testing_support::writeFile(dir.file("f"), bytes);
    std::FILE* file = openForReading(dir.file("f").c_str());
    ASSERT_NE(file, nullptr);
    ReadWindow window(file);

    struct Read {
        std::uint64_t offset;
        std::size_t size;
    };
    // In order, across block edges, backwards, larger than a block, up to the very end.
    const Read reads[] = {{0, 4},       {5, 1},        {4094, 4},    {8190, 8},
                          {100, 3},     {16383, 4097}, {8192, 5000}, {bytes.size() - 4, 4},
                          {4096, 4096}, {12288, 100},  {1, 8191},    {bytes.size() - 1, 1}};
    for (const Read& r : reads) {
        SCOPED_TRACE(r.offset);
        std::string got(r.size, '\0');
        ASSERT_TRUE(window.read(r.offset, reinterpret_cast<unsigned char*>(&got[0]), r.size));
        EXPECT_EQ(got, bytes.substr(r.offset, r.size));
    }
    unsigned char scratch[6000];
    EXPECT_FALSE(window.read(bytes.size() - 3, scratch, 4)) << "one byte past the end";
    EXPECT_FALSE(window.read(bytes.size(), scratch, 1));
    EXPECT_FALSE(window.read(0xFFFFFFFFull, scratch, 1));
    EXPECT_FALSE(window.read(bytes.size() - 4000, scratch, 6000)) << "past the end, past a block";
    std::fclose(file);
}

// A read that fails delivers no bytes to compare, in a small read through the block and in a
// large one past it, and the window stays failed: nothing it holds is trusted afterwards.
TEST(ReadWindowTest, AFailedReadIsNoDataAndFailsEveryLaterRead) {
    testing_support::TempDir dir;
    testing_support::writeFile(dir.file("f"), patternBytes(4 * 8192));
    std::FILE* file = openForReading(dir.file("f").c_str());
    ASSERT_NE(file, nullptr);
    for (const std::size_t size : {std::size_t{4}, std::size_t{6000}}) {
        SCOPED_TRACE(size);
        ReadWindow window(file);
        std::string got(size, '\0');
        unsigned char* into = reinterpret_cast<unsigned char*>(&got[0]);
        {
            testing_support::ScopedIoFaultHook failReads(
                [](IoCall call) { return call == IoCall::read ? EIO : 0; });
            EXPECT_FALSE(window.read(100, into, size));
        }
        EXPECT_EQ(window.status().reason(), std::strerror(EIO));
        EXPECT_FALSE(window.read(100, into, size));
        EXPECT_FALSE(window.read(9000, into, 1));
    }
    std::fclose(file);
}

#if defined(__linux__)
// A read that fails partway, after the system has delivered part of the block: the part that
// came is not served either, not even for bytes that lie inside it. The process's own memory
// through /proc/self/mem gives such a read: a page that is mapped, and after it one that is not.
TEST(ReadWindowTest, APartOfABlockThatCameBeforeAFailedReadIsNotServed) {
    const long page = sysconf(_SC_PAGESIZE);
    ASSERT_EQ(page, 4096) << "the window's blocks are two pages of 4 KiB";
    // Opened first, so that nothing it allocates can be mapped where the second page was.
    std::FILE* memory = std::fopen("/proc/self/mem", "rb");
    ASSERT_NE(memory, nullptr);
    void* pages =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    std::memset(pages, 'x', page);
    ASSERT_EQ(munmap(static_cast<char*>(pages) + page, page), 0);
    const std::uint64_t start = reinterpret_cast<std::uintptr_t>(pages);
    {
        // The read of the whole block gets the first page, then fails on the second.
        std::size_t got = 0;
        unsigned char block[8192];
        EXPECT_FALSE(readAt(memory, start, block, sizeof block, got).ok());
        ASSERT_EQ(got, static_cast<std::size_t>(page)) << "the read fails partway";
    }
    ReadWindow window(memory);
    unsigned char into[16];
    EXPECT_FALSE(window.read(start + 100, into, sizeof into));
    EXPECT_FALSE(window.status().ok());
    std::fclose(memory);
    munmap(pages, page);
}
#endif

}  // namespace
