// Loses one allocation on purpose. CTest expects LeakSanitizer to report it: proof that the
// sanitized suite really looks for leaks, and would fail on one.
#include <cstdlib>

namespace {
void* volatile held;
}

int main() {
    held = std::malloc(64);
    held = nullptr;
    return 0;
}
