#pragma once

#include <string>
#include <vector>

#include "engine/report.h"

namespace testing_support {

std::vector<std::string>& recordedMessages();
// Keeps `text` in recordedMessages(); returns 1, as a message box's OK does.
int keepMessage(const char* format, const std::string& text);
// A report function that keeps every message, formatted, in order.
inline constexpr ReportFunction& recordMessage = reportTo<keepMessage>;

}  // namespace testing_support
