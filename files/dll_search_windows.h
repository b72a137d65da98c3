#pragma once

// Where the Windows programs take their DLLs from: System32, and never the program's own folder
// or the working folder, where a player's Downloads or a game folder that anyone may write to
// could hold a DLL of a Windows name. Linking the object library dll_search narrows the search
// of the whole process before any of the program's own code runs. Windows only.
#if defined(_WIN32)

#include <windows.h>

// What loads a DLL: LoadLibraryExW, which a test replaces with a Windows that refuses a flag.
using LoadLibraryExFunction = HMODULE(WINAPI*)(LPCWSTR name, HANDLE file, DWORD flags);

// The DLL of Windows named `name` (such as L"comctl32.dll"), from System32 alone, or null.
// For every DLL that is not one of the KnownDLLs, which Windows takes from System32 whatever
// the search order: those are the only ones a program may import at load time.
HMODULE loadSystemLibrary(const wchar_t* name, LoadLibraryExFunction load = LoadLibraryExW);

// The calls that narrow the search of the whole process.
struct DllSearchCalls {
    // SetDefaultDllDirectories: null on a Windows 7 without the update that brought it.
    BOOL(WINAPI* setDefaultDllDirectories)(DWORD flags);
    BOOL(WINAPI* setDllDirectory)(LPCWSTR folder);
};

// Those of the Windows that the program runs on, looked up.
DllSearchCalls systemDllSearchCalls();

// Every later load by name, the program's own and those Windows makes on its behalf, searches
// System32 alone, or where `calls` cannot say so, at least no longer the working folder. The
// process does it with systemDllSearchCalls() as it starts.
void narrowDllSearch(const DllSearchCalls& calls);

#endif
