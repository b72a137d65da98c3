#include "engine/section_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fault_injection.h"
#include "support/test_files.h"

namespace {

using testing_support::TempDir;
using testing_support::writeFile;

struct CountCase {
    const char* what;
    std::string text;
    const char* section;
    int expected;  // -1: section not found
};

class SectionScannerTest : public ::testing::Test {
protected:
    // Each call overwrites the same file and opens the same stream again, so a reference from an
    // earlier call then reads the new text. A failure here is only recorded, and the test goes on.
    TextStream& open(const std::string& text) {
        writeFile(dir.file("data.ini"), text);
        EXPECT_TRUE(stream.open(dir.file("data.ini").c_str()));
        return stream;
    }
    TempDir dir;
    // Declared after dir, so it is destroyed first and does not outlive the folder object that its
    // file belongs to.
    TextStream stream;
};

TEST_F(SectionScannerTest, CountsTheLinesOfTheWantedSection) {
    // A line counts when its newline is reached and the character before it is neither a newline
    // nor a NUL. In "[S]\na\0\nb\n" only b counts, which gives 1. That text needs its length of 9
    // spelled out, since a string made from the bare literal would end at the NUL.
    const CountCase cases[] = {
        {"plain", "[US 1.02D]\na\nb\n", "US 1.02D", 2},
        {"header in the middle of a line", "junk [US 1.02D] trailing words\na\n", "US 1.02D", 1},
        {"missing", "[UK 1.02E]\na\n", "US 1.02D", -1},
        {"letter case differs", "[us 1.02d]\na\n", "US 1.02D", -1},
        {"9 characters match a longer header", "[ABCDEFGHIJK]\na\nb\n", "ABCDEFGHI", 2},
        {"10 characters never match", "[ABCDEFGHIJ]\na\n", "ABCDEFGHIJ", -1},
        {"a second '[' is a name character", "[[US 1.02D]\na\n", "US 1.02D", -1},
        {"the 9 characters after '[[' are the name", "[[US 1.02D]\na\n", "[US 1.02D", 1},
        {"file ends inside the header", "[US 1.02D", "US 1.02D", -1},
        {"header on the last line, no newline", "x\n[US 1.02D]", "US 1.02D", 0},
        {"empty name", "[]\na\n", "", 1},
        {"first of two sections of the same name", "[S]\na\n[S]\nb\nc\n", "S", 1},
        {"empty lines do not count", "[S]\n\na\n\n\nb\n", "S", 2},
        {"a line of spaces counts", "[S]\na\n   \n", "S", 2},
        {"a last line without newline does not count", "[S]\na\nb", "S", 1},
        {"'[' in a line ends the body", "[S]\na\nb [T]\nc\n", "S", 1},
        {"body ends at the next header", "[S]\na\n[T]\nb\nc\n", "S", 1},
        {"CR LF ends lines like LF", "[S]\r\na\r\n\r\nb\r\n", "S", 2},
        {"a lone CR is an ordinary character", "[S]\na\rb\n", "S", 1},
        {"a NUL before the newline does not count", std::string("[S]\na\0\nb\n", 9), "S", 1},
        {"a newline first in the body does not count", "[S] x\n\na\n", "S", 1},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.what);
        TextStream& s = open(c.text);
        EXPECT_EQ(countSectionLines(s, c.section), c.expected);
        // A section with no lines gives 0 and is still a success; only -1 leaves the stream
        // failed. After a success the next character must be the first of the text, so that a
        // search can follow without opening the file again.
        if (c.expected >= 0) {
            EXPECT_FALSE(s.failed());
            EXPECT_EQ(s.get(), static_cast<unsigned char>(c.text[0])) << "back at the start";
        } else {
            EXPECT_TRUE(s.failed());
        }
    }
}

TEST_F(SectionScannerTest, FindSectionStopsAtTheStartOfTheNextLine) {
    TextStream& s = open("[A]\nx\n[B] rest of the line\nfirst\n");
    // The rest of the header's own line is skipped, so the next character is the f of "first" and
    // not the space after "[B]".
    ASSERT_TRUE(findSection(s, "B"));
    EXPECT_EQ(s.get(), 'f');
}

TEST_F(SectionScannerTest, AHeaderCutAtTheTenthCharacterGoesOnAfterIt) {
    // The 10th name character, here '[', is dropped, so it starts no header of its own.
    TextStream& s = open("[ABCDEFGHI[C]\n[C]\nz\n");
    // The first line gives the name ABCDEFGHI, and "C]" after the dropped character is plain text.
    // Had that '[' opened a header, C would be found on line one and the next character would be
    // the '[' of line two instead of z.
    ASSERT_TRUE(findSection(s, "C"));
    EXPECT_EQ(s.get(), 'z');
}

TEST_F(SectionScannerTest, ListsTheSectionsThatFindSectionFinds) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> expected;
    };
    // Names come in the order of their first header, each once. In the NUL case both headers
    // compare as "A", so the second adds nothing.
    const Case cases[] = {
        {"in file order", "[US 1.02D]\na\n[UK 1.02E]\nb\n", {"US 1.02D", "UK 1.02E"}},
        {"headers anywhere", "x [A] y [B]\nz[C]\n", {"A", "B", "C"}},
        {"names cut to 9 characters", "[ABCDEFGHIJK]\n", {"ABCDEFGHI"}},
        {"a dropped 10th '[' starts no header", "[ABCDEFGHI[C]\n", {"ABCDEFGHI"}},
        {"a name listed once", "[S]\n[T]\n[S]\n", {"S", "T"}},
        {"an empty name", "[]\na\n", {""}},
        {"file ends inside a header", "[A]\n[B", {"A"}},
        {"a name compares up to a NUL", std::string("[A\0B]\n[A]\n", 10), {"A"}},
        {"no header", "plain text\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(listSections(open(c.text)), c.expected);
        // Whatever is listed must also be found, cut names included: a caller can pass a listed
        // name straight back to findSection. Opening again for each name keeps one search from
        // depending on where the last one stopped.
        for (const std::string& name : c.expected) {
            TextStream& s = open(c.text);
            EXPECT_TRUE(findSection(s, name.c_str())) << name;
        }
    }
}

TEST_F(SectionScannerTest, ListsEveryHeaderWithWhereItStandsAndWhetherItsNameWasCut) {
    struct Header {
        std::string name;
        std::uint64_t position;
        bool cut;
        bool operator==(const Header& other) const {
            return name == other.name && position == other.position && cut == other.cut;
        }
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<Header> expected;
    };
    const Case cases[] = {
        {"repeated names too",
         "[S]\na\n[T]\n[S]\n",
         {{"S", 0, false}, {"T", 6, false}, {"S", 10, false}}},
        {"positions count CR LF as two bytes",
         "x\r\n [A]\r\n[B]",
         {{"A", 4, false}, {"B", 9, false}}},
        {"9 characters are not cut", "[ABCDEFGHI]\n", {{"ABCDEFGHI", 0, false}}},
        {"10 characters are", "[ABCDEFGHIJ]\n", {{"ABCDEFGHI", 0, true}}},
        {"a cut name's dropped '[' starts no header", "[ABCDEFGHI[C]\n", {{"ABCDEFGHI", 0, true}}},
        {"a header in the middle of a line", "1 2 [C]\n", {{"C", 4, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Header> headers;
        for (const SectionHeader& h : listHeaders(open(c.text))) {
            headers.push_back({h.name, h.position, h.cut});
        }
        EXPECT_TRUE(headers == c.expected);
    }
}

TEST_F(SectionScannerTest, AFileIsReadOnceAndSearchedInWhatWasRead) {
    // The stream keeps the text it read on opening, so the count and the search after it find
    // the first section of that name as it was then, whatever the file holds meanwhile.
    const std::string path = dir.file("data.ini");
    testing_support::writeFile(path, "[S]\na\n[T]\n[S]\nb\nc\n");
    ASSERT_TRUE(stream.open(path.c_str()));
    testing_support::writeFile(path, "[S]\nx\ny\nz\n");
    EXPECT_EQ(countSectionLines(stream, "S"), 1);
    EXPECT_FALSE(stream.failed());
    ASSERT_TRUE(findSection(stream, "S"));
    EXPECT_EQ(stream.get(), 'a');
}

#if !defined(_WIN32)
TEST_F(SectionScannerTest, AFifoIsNoFileAndNothingIsReadFromIt) {
    // A program stands ready to write into it, yet it is refused.
    const std::string path = dir.file("data.fifo");
    testing_support::FifoFeed feed(path, "[S]\na\n");
    EXPECT_FALSE(stream.open(path.c_str()));
    EXPECT_FALSE(stream.readStatus().notThere());
    EXPECT_EQ(stream.readStatus().reason(), "is not a file");
    EXPECT_FALSE(findSection(stream, "S"));
}
#endif

}  // namespace
