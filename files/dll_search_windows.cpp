// DLLs from System32 alone, from the first instant of the process on.
#include "files/dll_search_windows.h"

#include <string>

namespace {

using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);

// Every later load by name, the program's own and those Windows makes on its behalf (the shell
// for ShellExecuteExW, the themes, the forwarders of advapi32), searches System32 alone. The
// function came with Windows 8 and with an update to Windows 7, hence looked up: a Windows 7
// without it still runs, and still loses the current folder from the search.
void searchSystem32Only() {
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories) setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32);
    SetDllDirectoryW(L"");
}

// A TLS callback is the first code of the program that Windows runs: after the load-time
// imports, which are KnownDLLs only, and before the C runtime's start-up and every static
// constructor, so that nothing of the program can load a DLL before the search is narrowed.
// The runtime's own callback sits in .CRT$XLC; the sections run in the order of their names.
void NTAPI narrowDllSearch(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_PROCESS_ATTACH) searchSystem32Only();
}

extern "C" {
__attribute__((section(".CRT$XLB"), used)) const PIMAGE_TLS_CALLBACK kNarrowDllSearch =
    narrowDllSearch;
}

}  // namespace

HMODULE loadSystemLibrary(const wchar_t* name) {
    const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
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
    return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}
