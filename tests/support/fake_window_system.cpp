#include "support/fake_window_system.h"

namespace fakeWindowSystem {

std::vector<MessageBoxCall>& messageBoxes() {
    static std::vector<MessageBoxCall> calls;
    return calls;
}

std::map<int, std::string>& controlTexts() {
    static std::map<int, std::string> texts;
    return texts;
}

std::vector<std::string> messageTexts() {
    std::vector<std::string> texts;
    for (const MessageBoxCall& call : messageBoxes()) texts.push_back(call.text);
    return texts;
}

void reset() {
    messageBoxes().clear();
    controlTexts().clear();
}

}  // namespace fakeWindowSystem

namespace windowSystem {

int messageBox(WindowHandle owner, const char* text, const char* caption, unsigned type) {
    fakeWindowSystem::messageBoxes().push_back({owner, text, caption, type});
    return 1;  // IDOK
}

std::string getDlgItemText(WindowHandle, int id, int bufferSize) {
    if (bufferSize <= 0) return std::string();
    return fakeWindowSystem::controlTexts()[id].substr(0, static_cast<std::size_t>(bufferSize - 1));
}

}  // namespace windowSystem
