/*
 * Appends each message to a list in arrival order, whatever its kind.
 */
#include "job/message_capture.h"

int MessageCapture::say(Kind, const std::string& text) {
    messages_.push_back(text);
    return 0;
}
