#pragma once

#include <string>
#include <vector>

// Keeps the messages of steps that run only to check, so that the command line decides later
// what to say. The job reports through a plain function without context, so the capture made
// last (and still living) receives what report() is given.
class MessageCapture {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const std::vector<std::string>& messages() const { return messages_; }

    // A ReportFn that formats the message and keeps it in the active capture.
    static int report(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

private:
    std::vector<std::string> messages_;
    MessageCapture* previous_;
};
