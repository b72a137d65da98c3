#include "files/read_window.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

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
    const Read reads[] = {{0, 4},       {5, 1},         {4094, 4},      {8190, 8},
                          {100, 3},     {16383, 4097},  {8192, 5000},   {bytes.size() - 4, 4},
                          {4096, 4096}, {12288, 100},   {1, 8191},      {bytes.size() - 1, 1}};
    for (const Read& r : reads) {
        SCOPED_TRACE(r.offset);
        std::string got(r.size, '\0');
        ASSERT_TRUE(window.read(r.offset, reinterpret_cast<unsigned char*>(&got[0]), r.size));
        EXPECT_EQ(got, bytes.substr(r.offset, r.size));
        const unsigned char* seen = window.view(r.offset, r.size);
        ASSERT_NE(seen, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(seen), r.size), got);
    }
    unsigned char scratch[16];
    EXPECT_FALSE(window.read(bytes.size() - 3, scratch, 4)) << "one byte past the end";
    EXPECT_FALSE(window.read(bytes.size(), scratch, 1));
    EXPECT_FALSE(window.read(0xFFFFFFFFull, scratch, 1));
    EXPECT_EQ(window.view(bytes.size() - 3, 4), nullptr);
    EXPECT_EQ(window.view(bytes.size() - 4000, 6000), nullptr) << "past the end, past a block";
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

}  // namespace
