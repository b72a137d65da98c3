#pragma once

// Paths for Windows's wide file API. Windows only.
#if defined(_WIN32)

#include <string>

// Converts the UTF-8 `path` to the name for the wide file API: UTF-16, in the absolute "\\?\"
// form once the full path passes the legacy limit of 259 characters. Returns false if `path`
// is ill-formed UTF-8, which names no file. Every file the program opens, creates or removes
// is named through this.
bool windowsPath(const char* path, std::wstring& name);

#endif
