#pragma once

// Where a path meets Windows's wide file API. Windows only.
#if defined(_WIN32)

#include <string>

// The name that the wide file API is given for `path`, UTF-8: its UTF-16 form, and the absolute
// "\\?\" form once the full path would pass Windows's legacy limit of 259 characters. False
// when `path` is not well-formed UTF-8, the name of no file. Every file the program opens,
// creates or removes is named through this.
bool windowsPath(const char* path, std::wstring& name);

#endif
