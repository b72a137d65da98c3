#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace testing_support {

// Runs `body` on a thread of its own and waits up to `limit` for it. A body still running
// then (blocked in a read, say) cannot be stopped: the test program ends at once, failing,
// with `what` in its last words, rather than hang.
void finishWithin(std::chrono::milliseconds limit, const std::string& what,
                  const std::function<void()>& body);

}  // namespace testing_support
