#include "cli/console.h"

#include <cstring>

#include "engine/messages.h"

namespace {

Console* g_activeConsole = nullptr;

}  // namespace

Console::Console(std::ostream& out, std::ostream& err, bool quiet)
    : out_(out), err_(err), quiet_(quiet), previous_(g_activeConsole) {
    g_activeConsole = this;
}

Console::~Console() {
    g_activeConsole = previous_;
}

void Console::note(const std::string& text) {
    if (!quiet_) out_ << text << std::endl;
}

void Console::failure(const std::string& text) {
    err_ << text << std::endl;
}

int Console::say(const char* format, const std::string& text) {
    if (!g_activeConsole) return 0;
    // The engine's success message is the only message of a job that is not a failure.
    if (std::strcmp(format, msg::kSuccess) == 0) {
        g_activeConsole->note(text);
    } else {
        g_activeConsole->failure(text);
    }
    return 0;
}
