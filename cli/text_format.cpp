/*
 * Hands printf-style arguments to formatMessage as a va_list and returns its text.
 */
#include "cli/text_format.h"

#include <cstdarg>

#include "engine/report.h"

std::string formatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = formatMessage(format, args);
    va_end(args);
    return text;
}
