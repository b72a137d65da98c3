#include "files/held_file_wait.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace {

WaitClock& installed() {
    static WaitClock clock;
    return clock;
}

}  // namespace

void setWaitClock(WaitClock clock) {
    installed() = std::move(clock);
}

bool HeldFileWait::pauseBeforeRetry() {
    const WaitClock& clock = installed();
    // Measured from the first refusal, including the time the tries take.
    const std::chrono::steady_clock::time_point at =
        clock.now ? clock.now() : std::chrono::steady_clock::now();
    if (!started_) {
        started_ = true;
        deadline_ = at + kLimit;
    }
    if (at >= deadline_) return false;
    // The last pause ends at the limit, for one last try.
    const std::chrono::milliseconds pause =
        std::min(nextPause_, std::chrono::ceil<std::chrono::milliseconds>(deadline_ - at));
    if (clock.sleep) {
        clock.sleep(pause);
    } else {
        std::this_thread::sleep_for(pause);
    }
    nextPause_ = std::min(nextPause_ * 2, kLongestPause);
    return true;
}
