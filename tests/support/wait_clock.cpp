#include "support/wait_clock.h"

namespace testing_support {

FakeWaitClock::FakeWaitClock() {
    // Any fixed point will do: only differences are looked at.
    const std::chrono::steady_clock::time_point start{};
    setWaitClock(WaitClock{[this, start] { return start + elapsed_; },
                           [this](std::chrono::milliseconds pause) {
                               elapsed_ += pause;
                               pauses_.push_back(pause);
                               if (onPause) onPause(pauses_.size());
                           }});
}

FakeWaitClock::~FakeWaitClock() {
    setWaitClock(WaitClock{});
}

}  // namespace testing_support
