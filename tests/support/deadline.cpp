#include "support/deadline.h"

#include <cstdio>
#include <cstdlib>
#include <future>
#include <thread>

namespace testing_support {

void finishWithin(std::chrono::milliseconds limit, const std::string& what,
                  const std::function<void()>& body) {
    std::packaged_task<void()> task(body);
    std::future<void> done = task.get_future();
    std::thread runner(std::move(task));
    if (done.wait_for(limit) != std::future_status::ready) {
        std::fprintf(stderr, "FAILED: %s did not finish within %lld ms\n", what.c_str(),
                     static_cast<long long>(limit.count()));
        std::fflush(stderr);
        std::_Exit(1);
    }
    runner.join();
    // An exception or a failed assertion in the body shows here, in the test's thread.
    done.get();
}

}  // namespace testing_support
