#include "text/terminal_text.h"

std::string terminalText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    writeTerminalText(bytes, [&text](std::string_view piece) { text += piece; });
    return text;
}
