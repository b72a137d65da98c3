#pragma once

#include <chrono>
#include <functional>

// Virus scanners, backup and indexing programs open a freshly written file to look at it.
// While one holds it without delete sharing, Windows refuses to name or remove it, and may
// refuse to open or create it. Such a hold lasts moments, so a refused call is retried after
// a growing pause (10 ms, doubling up to 250 ms) until about two seconds have passed since
// the first refusal. Then the refusal stands as the call's failure.
//
//   HeldFileWait wait;
//   while (!tryCall() && refusalMayEnd() && wait.pauseBeforeRetry()) {}
class HeldFileWait {
public:
    static constexpr std::chrono::milliseconds kFirstPause{10};
    static constexpr std::chrono::milliseconds kLongestPause{250};
    static constexpr std::chrono::milliseconds kLimit{2000};

    // Call after each refusal that waiting may end. Pauses and returns true if the call is
    // worth another try; returns false, without pausing, once time is up.
    bool pauseBeforeRetry();

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds nextPause_ = kFirstPause;
};

// The clock and sleep the pauses use: the steady clock and a real sleep, unless a test
// installs others. An empty member means the real one.
struct WaitClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
};
void setWaitClock(WaitClock clock);
