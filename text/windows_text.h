#pragma once

// Where text meets Windows: the wide API on one side, the program's UTF-8 and the player's code
// page on the other. Windows only.
#if defined(_WIN32)

#include <string>

// UTF-8 of a wide text from Windows (an argument, a name), unchanged by any code page.
std::string fromWide(const wchar_t* text);

// And the wide text of UTF-8, for the wide API. False, with `wide` unspecified, when `utf8` is
// not well-formed (utf8ToUtf16 in text/unicode.h).
bool toWide(const std::string& utf8, std::wstring& wide);

// A message as the screen shows it: UTF-8 for its paths, the ANSI code page for its section
// names (screenText in text/unicode.h).
std::wstring screenTextOf(const std::string& message);

#endif
