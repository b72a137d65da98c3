#include "files/text_stream.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/io_fault_hook.h"
#include "support/test_files.h"

namespace {

// The stream reads the file in blocks of 64 KiB: a CR LF that straddles two blocks is one
// newline like any other, and a lone CR stays a character. The section scanner reads with get()
// alone, and so does this test.
TEST(TextStreamTest, CrLfReadsAsOneNewlineAcrossTheBufferBoundary) {
    testing_support::TempDir dir;
    const std::string path = dir.file("data.ini");
    const std::size_t block = 64 * 1024;
    for (std::size_t lead : {block - 3, block - 2, block - 1, block, 2 * block - 1}) {
        SCOPED_TRACE(lead);
        const std::string tail = "\r\n\r\r\nb\r";
        testing_support::writeFile(path, std::string(lead, 'a') + tail);
        TextStream stream;
        ASSERT_TRUE(stream.open(path.c_str()));
        std::string read;
        for (int c = stream.get(); !stream.failed(); c = stream.get()) {
            read.push_back(static_cast<char>(c));
        }
        EXPECT_EQ(read.size(), lead + 5);
        EXPECT_EQ(read.substr(lead), "\n\r\nb\r");
    }
}

// A read error ends the text where the good data ends, like the end of the file, but is kept
// so that a reader can tell the two apart, also after a rewind. The file is read when it is
// opened, a block at a time.
TEST(TextStreamTest, AReadErrorEndsTheTextAndIsKept) {
    testing_support::TempDir dir;
    const std::string path = dir.file("data.ini");
    const std::size_t block = 64 * 1024;
    testing_support::writeFile(path, std::string(block + 100, 'a'));
    TextStream stream;
    int reads = 0;
    {
        // The second read, the one after the first block.
        testing_support::ScopedIoFaultHook failSecondRead(
            [&reads](IoCall call) { return call == IoCall::read && ++reads == 2 ? EIO : 0; });
        ASSERT_TRUE(stream.open(path.c_str()));
    }
    std::size_t got = 0;
    while (stream.get() != EOF)
        ++got;
    EXPECT_EQ(got, block);
    EXPECT_TRUE(stream.failed());
    EXPECT_EQ(stream.readStatus().reason(), std::strerror(EIO));
    stream.clear();
    EXPECT_TRUE(stream.rewind());
    EXPECT_EQ(stream.get(), EOF);
    EXPECT_FALSE(stream.readStatus().ok());
}

// Messages about a data file count its lines from raw byte positions, so a CR LF pair moves
// the position by two, also when it straddles two blocks, and rewinding starts over at 0.
TEST(TextStreamTest, PositionCountsRawBytes) {
    testing_support::TempDir dir;
    const std::string path = dir.file("data.ini");
    const std::size_t block = 64 * 1024;
    for (std::size_t lead : {std::size_t{3}, block - 1, block}) {
        SCOPED_TRACE(lead);
        const std::string text = std::string(lead, 'a') + "\r\n\r\r\nb\r";
        testing_support::writeFile(path, text);
        TextStream stream;
        ASSERT_TRUE(stream.open(path.c_str()));
        EXPECT_EQ(stream.position(), 0u);
        std::uint64_t expected = 0;
        for (int c = stream.get(); !stream.failed(); c = stream.get()) {
            expected += c == '\n' && text[expected] == '\r' ? 2 : 1;
            ASSERT_EQ(stream.position(), expected);
        }
        EXPECT_EQ(stream.position(), text.size());
        ASSERT_TRUE(stream.rewind());
        EXPECT_EQ(stream.position(), 0u);
        EXPECT_EQ(stream.get(), 'a');
        EXPECT_EQ(stream.position(), 1u);
    }
}

// A file in UTF-8 without a mark, as Notepad saves it, reads as the same file with the mark:
// the same characters (in the code page's bytes on Windows), positions and characters without
// bytes. A file with one byte that is not UTF-8 is read byte for byte.
TEST(TextStreamTest, Utf8WithoutAMarkReadsAsTheSameFileWithTheMark) {
    testing_support::TempDir dir;
    const std::string path = dir.file("data.ini");
    struct Read {
        std::string text;
        std::vector<std::uint64_t> positions;
        std::vector<bool> unwritable;
    };
    const auto readAll = [&path](const std::string& file) {
        testing_support::writeFile(path, file);
        TextStream stream;
        EXPECT_TRUE(stream.open(path.c_str()));
        Read read;
        for (;;) {
            read.positions.push_back(stream.position());
            const std::size_t at = stream.index();
            const int c = stream.get();
            if (stream.failed()) break;
            read.text += static_cast<char>(c);
            read.unwritable.push_back(stream.holdsUnwritable(at, at + 1));
        }
        return read;
    };
    const std::string text =
        "[Gr\xC3\xB6\xC3\x9F"
        "e]\r\n10 1 00 01\r\n[\xE9\x81\x8A\xE6\x88\xB2]\n";
    const Read plain = readAll(text);
    const Read marked = readAll("\xEF\xBB\xBF" + text);
    EXPECT_EQ(plain.text, marked.text);
    EXPECT_EQ(plain.positions, marked.positions);
    EXPECT_EQ(plain.unwritable, marked.unwritable);

    const std::string codePage =
        "[Gr\xF6\xDF"
        "e]\r\n# \xC3\xB6\xC3\n";
    EXPECT_EQ(readAll(codePage).text,
              "[Gr\xF6\xDF"
              "e]\n# \xC3\xB6\xC3\n");
}

}  // namespace
