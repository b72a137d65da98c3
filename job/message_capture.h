#pragma once

#include <string>
#include <vector>

#include "engine/report.h"

// Keeps the messages of a job or of steps that run only to check, so that a front end decides
// later what to say: the command line after its check, the page, which shows them itself. The
// job reports through a plain function without context, so the capture made last (and still
// living) receives what report() is given.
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
