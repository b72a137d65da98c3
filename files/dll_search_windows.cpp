// DLLs from System32 alone, from the first instant of the process on.
#include "files/dll_search_windows.h"

#include <string>

namespace {

// A TLS callback is the first code of the program that Windows runs: after the load-time
// imports, which are KnownDLLs only, and before the C runtime's start-up and every static
// constructor, so that nothing of the program can load a DLL before the search is narrowed.
// The runtime's own callback sits in .CRT$XLC; the sections run in the order of their names.
void NTAPI narrowDllSearchAtStart(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_PROCESS_ATTACH) narrowDllSearch(systemDllSearchCalls());
}

extern "C" {
__attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK kNarrowDllSearch =
    narrowDllSearchAtStart;
}

}  // namespace

// SetDefaultDllDirectories came with Windows 8 and with an update to Windows 7, hence looked
// up: a Windows 7 without it still runs.
DllSearchCalls systemDllSearchCalls() {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    DllSearchCalls calls;
    calls.setDefaultDllDirectories = reinterpret_cast<BOOL(WINAPI*)(DWORD)>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    calls.setDllDirectory = SetDllDirectoryW;
    return calls;
}

// An empty DLL folder takes the working folder out of the search: the one narrowing that a
// Windows without SetDefaultDllDirectories has, and with it, the narrowing of the loads that ask
// for a search order of their own, such as the altered search path.
void narrowDllSearch(const DllSearchCalls& calls) {
    if (calls.setDefaultDllDirectories) {
        calls.setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    calls.setDllDirectory(L"");
}

HMODULE loadSystemLibrary(const wchar_t* name, LoadLibraryExFunction load) {
    const HMODULE module = load(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    // Windows 7 without the update that brought the flag refuses it: the full path then names
    // the file, and its own imports are looked for beside it first.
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
