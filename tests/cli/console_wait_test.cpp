// When kesmora-patch.exe waits for Enter before it ends: only in a console window of its own.
#include "cli/console_wait.h"

#include <gtest/gtest.h>

namespace {

// Waiting needs all three parts of the state at once: the number exactly 1, and both flags true.
// The row with 0 and two true flags guards against a test for "less than 2", and the rows with 1
// and a false flag show that a window of its own is not enough.
TEST(ConsoleWaitTest, OnlyAWindowOfItsOwnThatItReadsAndWritesWaits) {
    struct Case {
        const char* what;
        ConsoleState console;
        bool waits;
    };
    const Case cases[] = {
        {"started from Explorer: a console of its own", {1, true, true}, true},
        {"from a command prompt, which keeps the window", {2, true, true}, false},
        {"from a command prompt run by another program", {3, true, true}, false},
        {"no console (a service, a program without one)", {0, false, false}, false},
        {"no console, yet handles that look like one", {0, true, true}, false},
        {"its own console, input redirected", {1, false, true}, false},
        {"its own console, output redirected", {1, true, false}, false},
        {"its own console, both redirected", {1, false, false}, false},
        {"a prompt's console, output into a pipe", {2, true, false}, false},
    };
    // The row's description is printed on failure, and the other rows still run.
    for (const Case& c : cases)
        EXPECT_EQ(waitsForEnterBeforeClosing(c.console), c.waits) << c.what;
}

}  // namespace
