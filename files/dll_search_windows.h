#pragma once

// The Windows programs load DLLs from System32 only, never from the program's or the working
// folder: a player's Downloads or a world-writable game folder could hold a DLL with a Windows
// name. Linking the object library dll_search narrows the search of the whole process before
// any of the program's own code runs. Windows only.
#if defined(_WIN32)

#include <windows.h>

// LoadLibraryExW, or a test's stand-in for a Windows that refuses a flag.
using LoadLibraryExFunction = HMODULE(WINAPI*)(LPCWSTR name, HANDLE file, DWORD flags);

// Loads the Windows DLL `name` (such as L"comctl32.dll") from System32 only. Returns null on
// failure. Use it for every DLL that is not a KnownDLL; only KnownDLLs, which always come from
// System32, may be imported at load time.
HMODULE loadSystemLibrary(const wchar_t* name, LoadLibraryExFunction load = LoadLibraryExW);

// The calls that narrow the search of the whole process.
struct DllSearchCalls {
    // Null on a Windows 7 without the update that added it.
    BOOL(WINAPI* setDefaultDllDirectories)(DWORD flags);
    BOOL(WINAPI* setDllDirectory)(LPCWSTR folder);
};

// The running Windows's calls, looked up.
DllSearchCalls systemDllSearchCalls();

// Makes every later load by name, the program's own and those Windows makes for it, search
// System32 only; where `calls` cannot, at least no longer the working folder. The process
// calls it with systemDllSearchCalls() at start-up.
void narrowDllSearch(const DllSearchCalls& calls);

#endif
