/*
 * Fetches the system's text for a sharing violation and cuts it at the first full stop or line
 * end.
 */
#include "support/sharing_violation.h"

#include <windows.h>

namespace testing_support {

std::string sharingViolationText() {
    char* text = nullptr;
    FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, ERROR_SHARING_VIOLATION, 0, reinterpret_cast<char*>(&text), 0, nullptr);
    std::string words = text ? text : "";
    // The system allocated this buffer, so it is released here, after the copy.
    if (text) LocalFree(text);
    return words.substr(0, words.find_first_of(".\r\n"));
}

}  // namespace testing_support
