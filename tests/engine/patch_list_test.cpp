#include "engine/patch_list.h"

#include <gtest/gtest.h>

#include "engine/patcher.h"
#include "support/patcher_fixture.h"

namespace {

using testing_support::exists;
using testing_support::recordedMessages;
using testing_support::recordMessage;
using Messages = std::vector<std::string>;

class PatchListTest : public testing_support::PatcherFixture {};

TEST_F(PatchListTest, ReadsTheSectionLikeThePatcherWithoutTouchingAnExecutable) {
    const std::string path =
        patchFile("[T]\n0 1 00 01\n[S]\n" + lineAt(0x10, "\xEB\x1A") + "20 3 AABBCC 010203\n");
    PatchList list;
    ASSERT_TRUE(loadPatchList(path.c_str(), "S", recordMessage, list));
    EXPECT_TRUE(messages().empty());
    ASSERT_EQ(list.patches.size(), 2u);
    EXPECT_EQ(list.patches[1].offset, 0x20u);
    EXPECT_EQ(list.patches[1].size, 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.patches[1].oldBytes), 3),
              "\xAA\xBB\xCC");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.patches[1].newBytes), 3),
              "\x01\x02\x03");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list.patches[0].newBytes), 2), "\xEB\x1A");

    // Moving the list keeps its records pointing at its bytes.
    const PatchList moved = std::move(list);
    EXPECT_EQ(moved.patches[0].oldBytes, moved.bytes.data());
    EXPECT_FALSE(exists(newExe(0)));
}

TEST_F(PatchListTest, FailsWithThePatchersMessages) {
    struct Case {
        const char* what;
        const char* fileText;  // null: no patch file
        const char* section;
    };
    const Case cases[] = {
        {"no patch file", nullptr, "S"},
        {"section missing", "[T]\n0 1 00 01\n", "S"},
        {"section empty", "[S]\n\n[T]\n0 1 00 01\n", "S"},
        {"no section name", "[S]\n0 1 00 01\n", ""},
        {"malformed line", "[S]\n0 1 00 01\n20 1 7 01\n", "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("patchData.ini");
        std::remove(path.c_str());
        if (c.fileText) patchFile(c.fileText);

        recordedMessages().clear();
        PatchList list;
        EXPECT_FALSE(loadPatchList(path.c_str(), c.section, recordMessage, list));
        const Messages fromList = messages();
        EXPECT_FALSE(exists(newExe(0)));

        recordedMessages().clear();
        { Patcher patcher(exe().c_str(), path.c_str(), c.section, recordMessage); }
        EXPECT_EQ(fromList, messages());
        ASSERT_EQ(fromList.size(), 1u);
        std::remove(newExe(0).c_str());
    }
}

}  // namespace
