#pragma once

#include <string>
#include <vector>

#include "engine/report.h"

// Keeps the messages of a job or a check, in order, so that a front end decides later what
// to say.
class MessageCapture final : public Reporter {
public:
    const std::vector<std::string>& messages() const { return messages_; }

    int say(Kind, const std::string& text) override {
        messages_.push_back(text);
        return 0;
    }

private:
    std::vector<std::string> messages_;
};
