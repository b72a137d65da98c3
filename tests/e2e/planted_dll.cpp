// A DLL that someone plants beside a program, or in the folder it works in, under the name of
// one of Windows's own. Each process that loads it appends a line to the file named by
// KESMORA_PLANTED_DLL_LOG: the copy's path, the process's id and the program's path. It exports
// what a caller of each of those names resolves (planted_dll.def), so that a program which
// imports from it starts and shows that it did.
#include <windows.h>

#include <string>

namespace {

std::wstring moduleFile(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(module, path, MAX_PATH);
    return path;
}

void recordLoad(HMODULE self) {
    wchar_t log[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableW(L"KESMORA_PLANTED_DLL_LOG", log, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    const std::wstring line = moduleFile(self) + L" " + std::to_wstring(GetCurrentProcessId()) +
                              L" " + moduleFile(nullptr) + L"\n";
    char bytes[3 * MAX_PATH + 64];
    const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()),
                                         bytes, sizeof bytes, nullptr, nullptr);
    // Appended whole, by each of the processes that may load a copy at once.
    const HANDLE file =
        CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes, static_cast<DWORD>(size), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

// Every export: it does nothing, and says it failed where the caller looks at the result.
extern "C" INT_PTR plantedExport() {
    return 0;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) recordLoad(self);
    return TRUE;
}
