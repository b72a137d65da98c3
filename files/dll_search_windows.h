#pragma once

// Where the Windows programs take their DLLs from: System32, and never the program's own folder
// or the working folder, where a player's Downloads or a game folder that anyone may write to
// could hold a DLL of a Windows name. Linking this file narrows the search of the whole process
// before any of the program's own code runs. Windows only.
#if defined(_WIN32)

#include <windows.h>

// The DLL of Windows named `name` (such as L"comctl32.dll"), from System32 alone, or null.
// For every DLL that is not one of the KnownDLLs, which Windows takes from System32 whatever
// the search order: those are the only ones a program may import at load time.
HMODULE loadSystemLibrary(const wchar_t* name);

#endif
