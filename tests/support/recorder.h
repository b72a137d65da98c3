#pragma once

#include <string>
#include <vector>

namespace testing_support {

// A report function that keeps every message, formatted, in order.
int recordMessage(const char* format, ...);
std::vector<std::string>& recordedMessages();

}  // namespace testing_support
