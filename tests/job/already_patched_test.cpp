#include "job/target/already_patched.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/patch_rows.h"
#include "support/test_files.h"

namespace {

using testing_support::patchListOf;
using testing_support::PatchRow;

// A target of 64 bytes whose byte k is k, read from memory; the edits stand at 0x20 (one
// byte) and far beyond, where no patch of these tables reaches.
class AlreadyPatchedTest : public ::testing::Test {
protected:
    AlreadyPatchedTest() {
        for (int k = 0; k < 64; ++k)
            target.push_back(static_cast<char>(k));
    }
    ByteReader reader() const {
        return [this](std::uint64_t offset, unsigned char* into, std::size_t size) {
            // A read that runs past the end fails as a whole: two bytes at 0x3F need a target of
            // 65 bytes, and the case "past the end of the target" relies on that.
            if (offset + size > target.size()) return false;
            target.copy(reinterpret_cast<char*>(into), size, offset);
            return true;
        };
    }
    // `bytes` written over the target at `offset`.
    void write(std::uint32_t offset, const std::string& bytes) {
        target.replace(offset, bytes.size(), bytes);
    }

    std::string target;
    // Has to be declared before `edits`, whose initializer reads it.
    const std::string editBytes = std::string(1, '\x20');
    const EditRecords edits = testing_support::editsAt(
        {0x20, 0x1000, 0x1010, 0x1020, 0x1030, 0x1040, 0x1050, 0x1060}, editBytes);
};

TEST_F(AlreadyPatchedTest, TellsATargetThatHoldsTheMainPatch) {
    struct Case {
        const char* what;
        std::vector<PatchRow> rows;
        std::vector<std::pair<std::uint32_t, std::string>> written;  // over the target
        bool held;
    };
    // For a record that turns 1F 20 21 into AA BB CC, the edit at 0x20 takes the middle byte out,
    // so AA at 0x1F and CC at 0x21 are enough. Where no changed byte is left to compare, the
    // answer is false, because a patched and an unpatched target would look alike.
    const Case cases[] = {
        {"the new bytes are there", {{0x10, "\x10\x11", "\xAA\xBB"}}, {{0x10, "\xAA\xBB"}}, true},
        {"the old bytes are there", {{0x10, "\x10\x11", "\xAA\xBB"}}, {}, false},
        {"one record of two is there",
         {{0x10, "\x10", "\xAA"}, {0x30, "\x30", "\xBB"}},
         {{0x10, "\xAA"}},
         false},
        {"a list that changes nothing cannot tell", {{0x10, "\x10\x11", "\x10\x11"}}, {}, false},
        {"the only change is where an edit writes", {{0x20, "\x20", "\xAA"}}, {}, false},
        {"an edit's byte differs, the rest is there",
         {{0x1F, "\x1F\x20\x21", "\xAA\xBB\xCC"}},
         {{0x1F, "\xAA\x20\xCC"}},
         true},
        {"the change right after an edit is there",
         {{0x20, "\x20\x21", "\x20\xCC"}},
         {{0x21, "\xCC"}},
         true},
        {"the change right after an edit is not there",
         {{0x20, "\x20\x21", "\x20\xCC"}},
         {},
         false},
        {"the change right before an edit is there",
         {{0x1F, "\x1F\x20", "\xAA\x20"}},
         {{0x1F, "\xAA"}},
         true},
        {"the change right before an edit is not there",
         {{0x1F, "\x1F\x20", "\xAA\x20"}},
         {},
         false},
        {"past the end of the target", {{0x3F, "\x3F\x40", "\xAA\xBB"}}, {{0x3F, "\xAA"}}, false},
    };
    const std::string original = target;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset, the AA BB that the first case writes at 0x10 would still be there
        // for the second, which expects the old bytes.
        target = original;
        for (const auto& bytes : c.written)
            write(bytes.first, bytes.second);
        EXPECT_EQ(holdsMainPatch(patchListOf(c.rows), edits, reader()), c.held);
    }
}

TEST_F(AlreadyPatchedTest, ARecordIsCutWhereTheEditsWrite) {
    struct Run {
        std::uint32_t offset;
        std::string bytes;
        bool operator==(const Run& other) const {
            return offset == other.offset && bytes == other.bytes;
        }
    };
    struct Case {
        const char* what;
        PatchRow row;
        std::vector<Run> runs;
    };
    const Case cases[] = {
        {"clear of the edits", {0x10, "\x10\x11", "\xAA\xBB"}, {{0x10, "\xAA\xBB"}}},
        {"across an edit",
         {0x1E, "\x1E\x1F\x20\x21", "\xAA\xBB\xCC\xDD"},
         {{0x1E, "\xAA\xBB"}, {0x21, "\xDD"}}},
        {"ending at an edit", {0x1F, "\x1F\x20", "\xAA\xBB"}, {{0x1F, "\xAA"}}},
        {"starting at an edit", {0x20, "\x20\x21", "\xAA\xBB"}, {{0x21, "\xBB"}}},
        {"inside an edit", {0x20, "\x20", "\xAA"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Kept in a variable that outlives the loop below, since a Patch carries pointers to its
        // bytes and not the bytes.
        const PatchList list = patchListOf({c.row});
        std::vector<Run> runs;
        for (const Patch& run : newBytesOutsideEdits(list.patches[0], edits)) {
            // This compares pointers, not contents: a run names the new bytes as its old bytes
            // too, so it describes what must already be there.
            EXPECT_EQ(run.oldBytes, run.newBytes);
            runs.push_back(Run{run.offset, std::string(reinterpret_cast<const char*>(run.newBytes),
                                                       static_cast<std::size_t>(run.size))});
        }
        EXPECT_TRUE(runs == c.runs);
    }
}

}  // namespace
