#pragma once

// Conversions between the wide Windows API and UTF-8 or the code page. Windows only.
#if defined(_WIN32)

#include <string>

// Converts a wide text from Windows (an argument, a name) to UTF-8.
std::string fromWide(const wchar_t* text);

// Converts `utf8` to wide text. Returns false, with `wide` unspecified, if `utf8` is
// ill-formed (as utf8ToUtf16 judges).
bool toWide(const std::string& utf8, std::wstring& wide);

// A message as the screen shows it: screenText in the ANSI code page.
std::wstring screenTextOf(const std::string& message);

#endif
