#pragma once

#include <string>

// A printf-style text, formatted in full whatever its length.
std::string formatText(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
