/*
 * Keeps captures as a stack through previous_: each must be destroyed before the one made earlier,
 * or the wrong capture becomes active.
 */
#include "job/message_capture.h"

namespace {

MessageCapture* g_activeCapture = nullptr;

}  // namespace

MessageCapture::MessageCapture() : previous_(g_activeCapture) {
    g_activeCapture = this;
}

MessageCapture::~MessageCapture() {
    g_activeCapture = previous_;
}

int MessageCapture::keep(const char*, const std::string& text) {
    if (g_activeCapture) g_activeCapture->messages_.push_back(text);
    return 0;
}
