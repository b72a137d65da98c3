#include <windows.h>

#include "lang/language_choice.h"
#include "text/windows_text.h"

std::vector<std::string> systemPreferredLanguages() {
    ULONG count = 0;
    ULONG length = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length)) return {};
    // The names one after the other, each ended by NUL, and one more NUL after the last.
    std::wstring names(length, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) return {};
    std::vector<std::string> languages;
    for (const wchar_t* name = names.c_str(); *name != L'\0'; name += wcslen(name) + 1) {
        languages.push_back(fromWide(name));
    }
    return languages;
}
