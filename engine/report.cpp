#include "engine/report.h"

#include <cstdio>

#include "lang/translation.h"

std::string formatMessage(const char* format, std::va_list args) {
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0) return std::string();
    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(&text[0], text.size() + 1, format, args);
    return text;
}

std::string formatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = formatMessage(translated(format), args);
    va_end(args);
    return text;
}

int Reporter::operator()(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = formatMessage(translated(format), args);
    va_end(args);
    return say(Kind::failure, text);
}

int Reporter::success(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    const std::string text = formatMessage(translated(format), args);
    va_end(args);
    return say(Kind::success, text);
}
