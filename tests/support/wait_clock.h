#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "files/held_file_wait.h"

namespace testing_support {

// A clock for the waits of files/held_file_wait.h, installed for its own life: time passes
// only when a wait pauses or the test advances it, so no test sleeps. Each pause is noted, and
// `onPause` (when set) runs after it, with the number of pauses so far: that is where a test lets
// go of a file that it holds.
class FakeWaitClock {
public:
    FakeWaitClock();
    ~FakeWaitClock();
    FakeWaitClock(const FakeWaitClock&) = delete;
    FakeWaitClock& operator=(const FakeWaitClock&) = delete;

    void advance(std::chrono::milliseconds time) { elapsed_ += time; }
    std::chrono::milliseconds elapsed() const { return elapsed_; }
    const std::vector<std::chrono::milliseconds>& pauses() const { return pauses_; }

    std::function<void(std::size_t pausesSoFar)> onPause;

private:
    std::chrono::milliseconds elapsed_{0};
    std::vector<std::chrono::milliseconds> pauses_;
};

}  // namespace testing_support
