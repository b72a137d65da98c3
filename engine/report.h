#pragma once

#include <cstdarg>
#include <string>

#include "engine/patch.h"

// Lets the compiler check a printf-style format against its arguments.
#if defined(__GNUC__)
#define KESMORA_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#else
#define KESMORA_PRINTF_FORMAT
#endif

// Formats a printf-style message in full, whatever its length; empty if the format fails.
std::string formatMessage(const char* format, std::va_list args);
std::string formatText(const char* format, ...) KESMORA_PRINTF_FORMAT;

// What a ReportFn points to; a reference of this type is checked like printf at each call.
typedef int ReportFunction(const char* format, ...) KESMORA_PRINTF_FORMAT;

// Where a report function puts a formatted message. `format`, one of the message constants,
// tells messages apart; the result is the report function's.
using MessageSink = int (*)(const char* format, const std::string& text);

// The report function over `Sink`. Every ReportFn of the program is one of these, so that
// messages are formatted one way.
template <MessageSink Sink>
int reportTo(const char* format, ...) KESMORA_PRINTF_FORMAT;

template <MessageSink Sink>
int reportTo(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = formatMessage(format, args);
    va_end(args);
    return Sink(format, text);
}
