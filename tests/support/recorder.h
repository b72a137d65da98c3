#pragma once

#include <string>
#include <vector>

#include "engine/report.h"

namespace testing_support {

std::vector<std::string>& recordedMessages();

// A reporter that keeps every message, formatted, in recordedMessages(), in order; say()
// returns 1, as a message box's OK does.
class MessageRecorder final : public Reporter {
public:
    int say(Kind kind, const std::string& text) override;
};
inline MessageRecorder recordMessage;

}  // namespace testing_support
