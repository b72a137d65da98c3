#include "job/message_capture.h"

#include <cstdarg>

#include "engine/report.h"

namespace {

MessageCapture* g_activeCapture = nullptr;

}  // namespace

MessageCapture::MessageCapture() : previous_(g_activeCapture) {
    g_activeCapture = this;
}

MessageCapture::~MessageCapture() {
    g_activeCapture = previous_;
}

int MessageCapture::report(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = formatMessage(format, args);
    va_end(args);
    if (g_activeCapture) g_activeCapture->messages_.push_back(std::move(text));
    return 0;
}
