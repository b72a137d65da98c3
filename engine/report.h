#pragma once

#include <cstdarg>
#include <string>

// The default reporter: one message, then a newline, on standard output, flushed at once.
int printToConsole(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// Formats a printf-style message in full, whatever its length.
std::string formatMessage(const char* format, std::va_list args);
