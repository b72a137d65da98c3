// Loads DLLs from System32 only, from the process's first instruction on.
#include "files/dll_search_windows.h"

#include <string>

namespace {

// A TLS callback is the program's first code that Windows runs: after the load-time imports
// (KnownDLLs only), before the C runtime's start-up and every static constructor. So nothing
// can load a DLL before the search is narrowed. .CRT$XLB sorts before the runtime's .CRT$XLC.
void NTAPI narrowDllSearchAtStart(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_PROCESS_ATTACH) narrowDllSearch(systemDllSearchCalls());
}

extern "C" {
__attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK kNarrowDllSearch =
    narrowDllSearchAtStart;
}

}  // namespace

// SetDefaultDllDirectories came with Windows 8 and a Windows 7 update; it is looked up so a
// Windows 7 without it still runs.
DllSearchCalls systemDllSearchCalls() {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    DllSearchCalls calls;
    calls.setDefaultDllDirectories = reinterpret_cast<BOOL(WINAPI*)(DWORD)>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    calls.setDllDirectory = SetDllDirectoryW;
    return calls;
}

// SetDllDirectory(L"") takes the working folder out of the search. It is the only narrowing a
// Windows without SetDefaultDllDirectories has, and it also covers loads that ask for their
// own search order, such as the altered search path.
void narrowDllSearch(const DllSearchCalls& calls) {
    if (calls.setDefaultDllDirectories) {
        calls.setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    calls.setDllDirectory(L"");
}

HMODULE loadSystemLibrary(const wchar_t* name, LoadLibraryExFunction load) {
    const HMODULE module = load(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Windows 7 without the update refuses the flag. Fall back to the full path; the altered
    // search path then looks for the DLL's own imports beside it first.
    if (module || GetLastError() != ERROR_INVALID_PARAMETER) return module;
    const UINT size = GetSystemDirectoryW(nullptr, 0);
    if (size == 0) return nullptr;
    std::wstring path(size, L'\0');
    const UINT length = GetSystemDirectoryW(&path[0], size);
    if (length == 0 || length >= size) return nullptr;
    path.resize(length);
    path += L'\\';
    path += name;
    return load(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
