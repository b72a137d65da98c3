#include "support/recorder.h"

#include <cstdarg>

#include "engine/report.h"

namespace testing_support {

std::vector<std::string>& recordedMessages() {
    static std::vector<std::string> messages;
    return messages;
}

int recordMessage(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    recordedMessages().push_back(formatMessage(format, args));
    va_end(args);
    return 1;
}

}  // namespace testing_support
