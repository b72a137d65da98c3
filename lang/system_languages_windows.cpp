#include <windows.h>

#include <cstdlib>

#include "lang/language_choice.h"
#include "text/windows_text.h"

std::vector<std::string> systemPreferredLanguages() {
    std::vector<std::string> languages;
    // LANGUAGE's colon-separated list first, as gettext's programs on Windows read it: the one
    // way to choose a language for the dialog alone, whose arguments name its patch file.
    const wchar_t* list = _wgetenv(L"LANGUAGE");
    for (const wchar_t* entry = list; entry != nullptr && *entry != L'\0';) {
        const wchar_t* end = wcschr(entry, L':');
        const std::size_t length = end ? static_cast<std::size_t>(end - entry) : wcslen(entry);
        if (length > 0) languages.push_back(fromWide(std::wstring(entry, length).c_str()));
        entry = end ? end + 1 : entry + length;
    }
    ULONG count = 0;
    ULONG length = 0;
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &length)) return languages;
    // The names one after the other, each ended by NUL, and one more NUL after the last.
    std::wstring names(length, L'\0');
    if (!GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, names.data(), &length)) {
        return languages;
    }
    for (const wchar_t* name = names.c_str(); *name != L'\0'; name += wcslen(name) + 1) {
        languages.push_back(fromWide(name));
    }
    return languages;
}
