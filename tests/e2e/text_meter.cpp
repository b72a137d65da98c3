#include "text_meter.h"

#include <tlhelp32.h>

#include <cwchar>

#include "patcher_driver.h"

namespace {

constexpr DWORD kThreadPatienceMs = 10000;
constexpr SIZE_T kRemoteSize = 4096;
static_assert(sizeof(TextProbe) <= kRemoteSize, "a TextProbe fits in the remote memory");

// Where the process `processId` has the module whose file is named `name`, or null.
BYTE* moduleBase(DWORD processId, const wchar_t* name) {
    const HANDLE snapshot =
        CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, processId);
    if (snapshot == INVALID_HANDLE_VALUE) return nullptr;
    MODULEENTRY32W module{};
    module.dwSize = sizeof module;
    BYTE* base = nullptr;
    for (BOOL more = Module32FirstW(snapshot, &module); more && !base;
         more = Module32NextW(snapshot, &module)) {
        if (_wcsicmp(module.szModule, name) == 0) base = module.modBaseAddr;
    }
    CloseHandle(snapshot);
    return base;
}

}  // namespace

TextMeter::TextMeter(DWORD processId, const std::string& probeDll) {
    process_ = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
    if (!process_) return;
    remote_ = VirtualAllocEx(process_, nullptr, kRemoteSize, MEM_COMMIT, PAGE_READWRITE);
    const std::wstring path = wideOf(probeDll);
    const SIZE_T pathSize = (path.size() + 1) * sizeof(wchar_t);
    if (!remote_ || pathSize > kRemoteSize ||
        !WriteProcessMemory(process_, remote_, path.c_str(), pathSize, nullptr)) {
        return;
    }
    // kernel32 lies at the same address in every process of a session.
    const void* loadLibrary = reinterpret_cast<const void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
    // LoadLibraryW returns the module, not 0: only the module list tells where it went.
    runThere(loadLibrary, remote_);
    const std::wstring fileName = path.substr(path.find_last_of(L"\\/") + 1);
    BYTE* const remoteBase = moduleBase(processId, fileName.c_str());
    // The function's place in the DLL, read from a copy loaded here.
    const HMODULE local = LoadLibraryExW(path.c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES);
    const FARPROC function = local ? GetProcAddress(local, "measureControlText") : nullptr;
    if (remoteBase && function) {
        measure_ = remoteBase +
                   (reinterpret_cast<const BYTE*>(function) - reinterpret_cast<const BYTE*>(local));
    }
    if (local) FreeLibrary(local);
}

TextMeter::~TextMeter() {
    if (remote_) VirtualFreeEx(process_, remote_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
}

std::optional<TextProbe> TextMeter::measure(HWND control, UINT format, LONG wrapWidth) const {
    if (!measure_) return std::nullopt;
    TextProbe probe{};
    probe.control = control;
    probe.format = format;
    probe.wrapWidth = wrapWidth;
    if (!WriteProcessMemory(process_, remote_, &probe, sizeof probe, nullptr) ||
        !runThere(measure_, remote_) ||
        !ReadProcessMemory(process_, remote_, &probe, sizeof probe, nullptr) || !probe.measured) {
        return std::nullopt;
    }
    return probe;
}

bool TextMeter::runThere(const void* function, void* argument) const {
    const auto start = reinterpret_cast<LPTHREAD_START_ROUTINE>(const_cast<void*>(function));
    const HANDLE thread = CreateRemoteThread(process_, nullptr, 0, start, argument, 0, nullptr);
    if (!thread) return false;
    DWORD exitCode = 1;
    const bool ended = WaitForSingleObject(thread, kThreadPatienceMs) == WAIT_OBJECT_0;
    if (ended) GetExitCodeThread(thread, &exitCode);
    CloseHandle(thread);
    return ended && exitCode == 0;
}
