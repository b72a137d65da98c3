#include "files/windows_path.h"

#include <windows.h>

#include <cwchar>

#include "text/windows_text.h"

namespace {

constexpr wchar_t kLongPathPrefix[] = L"\\\\?\\";
constexpr wchar_t kLongUncPrefix[] = L"\\\\?\\UNC\\";

bool startsWith(const std::wstring& text, const wchar_t* prefix) {
    return text.compare(0, std::wcslen(prefix), prefix) == 0;
}

// Returns the absolute form as the system resolves it: against the working folder, "/" as
// "\", without "." and "..". Returns empty on failure.
std::wstring fullPath(const std::wstring& path) {
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::wstring();
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) return std::wstring();
    full.resize(length);
    return full;
}

}  // namespace

bool windowsPath(const char* path, std::wstring& name) {
    if (!toWide(path, name)) return false;
    if (name.empty() || startsWith(name, kLongPathPrefix) || startsWith(name, L"\\\\.\\")) {
        return true;
    }
    // The limit is on the full path, so a short relative name in a deep folder needs the
    // prefix too. The system takes a prefixed path literally, so make it absolute here.
    const std::wstring full = fullPath(name);
    if (full.size() < MAX_PATH) return true;
    if (startsWith(full, L"\\\\")) {
        name = kLongUncPrefix + full.substr(2);
    } else {
        name = kLongPathPrefix + full;
    }
    return true;
}
