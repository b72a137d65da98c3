#include "support/recorder.h"

namespace testing_support {

std::vector<std::string>& recordedMessages() {
    static std::vector<std::string> messages;
    return messages;
}

int MessageRecorder::say(Kind, const std::string& text) {
    recordedMessages().push_back(text);
    return 1;
}

}  // namespace testing_support
