#pragma once

#include <chrono>
#include <functional>

// Virus scanners, backup and indexing programs open a file that has just been written to look
// at it. While one holds it without delete sharing, Windows refuses to name or remove it, and
// it may refuse to open or create it; such a hold lasts moments. A call refused so is tried
// again after a pause that grows (10 ms, doubling up to 250 ms), until about two seconds have
// passed since the first refusal; then the refusal stands as the call's failure.
//
//   HeldFileWait wait;
//   while (!tryCall() && refusalMayEnd() && wait.pauseBeforeRetry()) {}
class HeldFileWait {
public:
    static constexpr std::chrono::milliseconds kFirstPause{10};
    static constexpr std::chrono::milliseconds kLongestPause{250};
    static constexpr std::chrono::milliseconds kLimit{2000};

    // To be called after each refusal that waiting may end. Pauses and returns true when the
    // call is worth another try; returns false, without pausing, once the time is up.
    bool pauseBeforeRetry();

private:
    bool started_ = false;
    std::chrono::steady_clock::time_point deadline_;
    std::chrono::milliseconds nextPause_ = kFirstPause;
};

// What the pauses are measured and spent with: the steady clock and a real sleep, unless a
// test puts others in their place. An empty member stands for the real one.
struct WaitClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
};
void setWaitClock(WaitClock clock);
