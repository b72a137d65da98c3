#include "ui/relaunch.h"

#include "ui/window_system.h"

namespace {

// Quotes one argument so the system splits it back unchanged: in quotes if it is empty or
// holds whitespace or a quote, with each quote and the backslashes before it escaped.
std::string quoted(const std::string& argument) {
    if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
        return argument;
    }
    std::string text = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote.
        text.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        text += c;
    }
    // Trailing backslashes precede the closing quote, so they are doubled.
    text.append(2 * backslashes, '\\');
    return text + "\"";
}

}  // namespace

std::string commandLineOf(const std::vector<std::string>& arguments) {
    std::string line;
    for (const std::string& argument : arguments) {
        if (!line.empty()) line += ' ';
        line += quoted(argument);
    }
    return line;
}

bool startAgainAsAdministrator() {
    std::vector<std::string> arguments = windowSystem::programArguments();
    // The system names the program itself, from its own file.
    if (!arguments.empty()) arguments.erase(arguments.begin());
    return windowSystem::startAsAdministrator(commandLineOf(arguments),
                                              windowSystem::workingFolder());
}
