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

// Formats a printf-style message in full, whatever its length.
std::string formatMessage(const char* format, std::va_list args);
std::string formatText(const char* format, ...) KESMORA_PRINTF_FORMAT;

// What a ReportFn points to; a reference of this type is checked like printf at each call.
typedef int ReportFunction(const char* format, ...) KESMORA_PRINTF_FORMAT;

// Where a report function puts a message once it is formatted. `format` tells messages apart
// (it is the text in engine/messages.h, job/job_messages.h, ...); the result is the report
// function's.
using MessageSink = int (*)(const char* format, const std::string& text);

// The report function over `Sink`: every ReportFn of the program is one of these, so that a
// message is formatted one way wherever it goes.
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
