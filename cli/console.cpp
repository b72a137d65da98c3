#include "cli/console.h"

#include "lang/translation.h"

Console::Console(std::ostream& out, std::ostream& err, bool quiet)
    : out_(out), err_(err), quiet_(quiet) {}

void Console::note(const std::string& text) {
    if (!quiet_) out_ << text << std::endl;
}

void Console::failure(const std::string& text) {
    err_ << text << std::endl;
}

void Console::failure(const char* english) {
    failure(std::string(translated(english)));
}

int Console::say(Kind kind, const std::string& text) {
    if (kind == Kind::success) {
        note(text);
    } else {
        failure(text);
    }
    return 0;
}
