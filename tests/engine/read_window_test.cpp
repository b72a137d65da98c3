/*
 * Reads pieces of a file of known bytes through one ReadWindow, in an order that jumps back and
 * forth so that what an earlier read left behind could show up in a later one, and compares each
 * piece with the same slice of the string.
 */
#include "engine/read_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/file_open.h"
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
    }
    unsigned char scratch[16];
    // The file is 24676 bytes long, so four bytes from 24673 would end at 24677: the read fails as
    // a whole, although three of the bytes exist.
    EXPECT_FALSE(window.read(bytes.size() - 3, scratch, 4)) << "one byte past the end";
    EXPECT_FALSE(window.read(bytes.size(), scratch, 1));
    EXPECT_FALSE(window.read(0xFFFFFFFFull, scratch, 1));
    std::fclose(file);
}

}  // namespace
