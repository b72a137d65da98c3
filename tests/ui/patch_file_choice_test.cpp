/*
 * Checks which patch file the program takes from its argument list. The first element is the
 * program's own path and does not count; an empty list or that path alone gives the default name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/main_dialog.h"

namespace {

TEST(PatchFileChoiceTest, TheLastArgumentAfterTheProgramsOwnPathElsePatchDataIni) {
    struct Case {
        std::vector<std::string> arguments;
        const char* patchFile;
    };
    // An empty last argument still counts as an argument, so it is returned as it is and does not
    // fall back to the default.
    const Case cases[] = {
        {{}, "patchData.ini"},
        {{"KesmoraPatcher.exe"}, "patchData.ini"},
        {{"KesmoraPatcher.exe", "mine.ini"}, "mine.ini"},
        {{"KesmoraPatcher.exe", "first.ini", "C:\\My Patches\\last one.ini"},
         "C:\\My Patches\\last one.ini"},
        {{"KesmoraPatcher.exe", ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.size());
        EXPECT_EQ(choosePatchFile(c.arguments), c.patchFile);
    }
}

}  // namespace
