#pragma once

// Text between the wide Windows API and the program's UTF-8 or the code page. Windows only.
#if defined(_WIN32)

#include <string>

// UTF-8 of a wide text from Windows (an argument, a name).
std::string fromWide(const wchar_t* text);

// The wide text of `utf8`. Returns false, with `wide` unspecified, when `utf8` is not
// well-formed (as utf8ToUtf16).
bool toWide(const std::string& utf8, std::wstring& wide);

// A message as the screen shows it (screenText in the ANSI code page).
std::wstring screenTextOf(const std::string& message);

#endif
