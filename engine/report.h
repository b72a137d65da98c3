#pragma once

#include <cstdarg>
#include <string>

#include "engine/patch.h"

// Lets the compiler check a printf-style format against its arguments.
#if defined(__GNUC__)
#define KESMORA_PRINTF_FORMAT __attribute__((format(printf, 1, 2)))
#define KESMORA_PRINTF_METHOD __attribute__((format(printf, 2, 3)))
#else
#define KESMORA_PRINTF_FORMAT
#define KESMORA_PRINTF_METHOD
#endif

// Formats a printf-style message in full, whatever its length; empty if the format fails.
std::string formatMessage(const char* format, std::va_list args);
// formatMessage of the format's translation in the language in use (lang/translation.h): a
// format that has none, as the maintainers' own, is formatted as it is.
std::string formatText(const char* format, ...) KESMORA_PRINTF_FORMAT;

// Where the messages of a job go. Callers use it like printf; each message is formatted in
// full, from its format's translation as formatText's, and handed to say() with its kind.
class Reporter {
public:
    enum class Kind {
        failure,  // every message of a job but its success
        success,  // the job's one success message
    };

    // Says a failure. Returns say()'s result.
    int operator()(const char* format, ...) KESMORA_PRINTF_METHOD;
    // Says the job's success.
    int success(const char* format, ...) KESMORA_PRINTF_METHOD;

    virtual int say(Kind kind, const std::string& text) = 0;

protected:
    ~Reporter() = default;
};
