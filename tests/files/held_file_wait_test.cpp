// The waits for a file that another program holds for a moment: their pauses and their limit,
// on a clock of the test's own.
#include "files/held_file_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/wait_clock.h"

namespace {

using std::chrono::milliseconds;
using testing_support::FakeWaitClock;
using Pauses = std::vector<long long>;

// Every pause until the wait gives up, for a call that is refused each time at once.
Pauses pausesUntilGivenUp(FakeWaitClock& clock, HeldFileWait& wait) {
    while (wait.pauseBeforeRetry()) {
    }
    Pauses pauses;
    for (const milliseconds pause : clock.pauses())
        pauses.push_back(pause.count());
    return pauses;
}

TEST(HeldFileWaitTest, PausesGrowAndEndAtTwoSecondsAfterTheFirstRefusal) {
    FakeWaitClock clock;
    HeldFileWait wait;
    const Pauses pauses = pausesUntilGivenUp(clock, wait);
    // 10, 20, 40, 80, 160 ms, then 250 ms; the last is cut short so that the last try comes
    // at the limit: 310 ms + 6 x 250 ms + 190 ms = 2000 ms.
    EXPECT_EQ(pauses, (Pauses{10, 20, 40, 80, 160, 250, 250, 250, 250, 250, 250, 190}));
    EXPECT_EQ(clock.elapsed(), milliseconds(2000));
    // Once given up, no more pauses.
    EXPECT_FALSE(wait.pauseBeforeRetry());
    EXPECT_EQ(clock.pauses().size(), 12u);
}

// A call that is slow to be refused uses up the time as the pauses do: the limit is about two
// seconds of the caller's time, not of pauses alone.
TEST(HeldFileWaitTest, TheTimeTheTriesTakeCountsTowardsTheLimit) {
    FakeWaitClock clock;
    HeldFileWait wait;
    int tries = 1;
    for (;;) {
        clock.advance(milliseconds(300));  // each refusal takes 300 ms to come
        if (!wait.pauseBeforeRetry()) break;
        ++tries;
    }
    // From the first refusal at 300 ms: pauses of 10, 20, 40, 80 and 160 ms, then 190 ms up
    // to the limit at 2300 ms, whose try is refused at 2600 ms.
    EXPECT_EQ(clock.pauses(),
              (std::vector<milliseconds>{milliseconds(10), milliseconds(20), milliseconds(40),
                                         milliseconds(80), milliseconds(160), milliseconds(190)}));
    EXPECT_EQ(tries, 7);
    EXPECT_EQ(clock.elapsed(), milliseconds(2600));
}

TEST(HeldFileWaitTest, EachCallHasAWaitOfItsOwn) {
    FakeWaitClock clock;
    HeldFileWait first;
    pausesUntilGivenUp(clock, first);
    HeldFileWait second;
    EXPECT_TRUE(second.pauseBeforeRetry());
    EXPECT_EQ(clock.pauses().back(), milliseconds(10));
}

}  // namespace
