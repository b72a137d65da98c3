// The command line that starts the dialog again: Windows splits it back into the same words.
#include "ui/relaunch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_window_system.h"

#if defined(_WIN32)
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "files/windows_path.h"
#include "text/windows_text.h"
#endif

namespace {

using Words = std::vector<std::string>;

struct Case {
    Words arguments;
    std::string line;
};

const Case kCases[] = {
    {{}, ""},
    {{"patchData.ini"}, "patchData.ini"},
    {{"ignored.ini", "my patches.ini"}, "ignored.ini \"my patches.ini\""},
    {{""}, "\"\""},
    {{"tab\there"}, "\"tab\there\""},
    {{"say \"hi\""}, "\"say \\\"hi\\\"\""},
    {{"quote\"alone"}, "\"quote\\\"alone\""},
    // Backslashes stay as they are, unless a quote follows them, the closing one included.
    {{"C:\\Games\\Kesmora\\"}, "C:\\Games\\Kesmora\\"},
    {{"C:\\My Games\\"}, "\"C:\\My Games\\\\\""},
    {{"a\\\"b c"}, "\"a\\\\\\\"b c\""},
    {{"Spiele \xC3\x84 \xE9\x81\x8A"}, "\"Spiele \xC3\x84 \xE9\x81\x8A\""},
};

TEST(RelaunchTest, EachArgumentIsQuotedWhereItMustBe) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(commandLineOf(c.arguments), c.line);
    }
}

#if defined(_WIN32)
TEST(RelaunchTest, WindowsSplitsTheLineBackIntoTheSameWords) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.line);
        std::wstring line;
        // CommandLineToArgvW reads the first word by its own rules, so a program name stands in
        // front and the comparison starts at index 1. It also keeps the line from being empty when
        // there are no arguments.
        ASSERT_TRUE(windowsPath(("KesmoraPatcher.exe " + c.line).c_str(), line));
        int count = 0;
        LPWSTR* split = CommandLineToArgvW(line.c_str(), &count);
        ASSERT_NE(split, nullptr);
        Words words;
        for (int i = 1; i < count; ++i)
            words.push_back(fromWide(split[i]));
        // The array and its strings are one block, so this single call frees them all, after the
        // words were copied.
        LocalFree(split);
        EXPECT_EQ(words, c.arguments);
    }
}
#endif

TEST(RelaunchTest, StartsWithTheArgumentsAfterTheProgramAndTheWorkingFolder) {
    fakeWindowSystem::reset();
    fakeWindowSystem::State& fake = fakeWindowSystem::state();
    fake.arguments = {"C:\\Games\\KesmoraPatcher.exe", "one", "two words"};
    fake.workingFolder = "C:\\Games\\Kesmora";
    EXPECT_TRUE(startAgainAsAdministrator());
    fake.administratorStartSucceeds = false;
    EXPECT_FALSE(startAgainAsAdministrator());
    // The program's own path is dropped from the line. Both calls record the same start, the
    // failing one too.
    const std::pair<std::string, std::string> start{"one \"two words\"", "C:\\Games\\Kesmora"};
    EXPECT_EQ(fake.administratorStarts,
              (std::vector<std::pair<std::string, std::string>>{start, start}));
}

}  // namespace
