#pragma once

#include <string>
#include <vector>

#include "engine/report.h"

// Keeps the messages of a job or a check, so that a front end decides later what to say.
// Captures nest, on one thread: report() goes to the one made last that still lives.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }

    // Keeps `text` in the active capture.
    static int keep(const char* format, const std::string& text);
    // A ReportFn that keeps the message in the active capture.
    static constexpr ReportFunction& report = reportTo<keep>;

private:
    std::vector<std::string> messages_;
    MessageCapture* previous_;
};
