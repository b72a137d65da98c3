// Where the Windows programs take their DLLs from, in what Wine never does itself: refuse
// LOAD_LIBRARY_SEARCH_SYSTEM32 as a Windows 7 without its update does, lack
// SetDefaultDllDirectories, or take the working folder out of the search for an empty DLL
// folder (Wine 8 keeps it there). The planting test (tests/e2e) shows the rest in whole programs.
#include "files/dll_search_windows.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Load {
    std::wstring name;
    DWORD flags;
    bool operator==(const Load& other) const { return name == other.name && flags == other.flags; }
};

std::string narrow(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

void PrintTo(const Load& load, std::ostream* out) {
    *out << narrow(load.name) << " with flags 0x" << std::hex << load.flags << std::dec;
}

std::vector<Load> g_loads;
// What the stand-in's first load fails with; 0 for none.
DWORD g_refusal = 0;

// A Windows that fails a load asked with LOAD_LIBRARY_SEARCH_SYSTEM32 with g_refusal, and
// loads every other as Windows does.
HMODULE WINAPI refusingLoader(LPCWSTR name, HANDLE file, DWORD flags) {
    g_loads.push_back({name, flags});
    if (g_refusal != 0 && (flags & LOAD_LIBRARY_SEARCH_SYSTEM32)) {
        SetLastError(g_refusal);
        return nullptr;
    }
    return LoadLibraryExW(name, file, flags);
}

std::wstring systemFolder() {
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    EXPECT_GT(length, 0u);
    return std::wstring(folder, length);
}

std::wstring moduleFile(HMODULE module) {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    return std::wstring(path, length);
}

class DllSearchTest : public ::testing::Test {
protected:
    DllSearchTest() {
        g_loads.clear();
        g_refusal = 0;
    }
};

TEST_F(DllSearchTest, ADllLoadsFromSystem32ByTheFlag) {
    const HMODULE module = loadSystemLibrary(L"comctl32.dll", refusingLoader);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(g_loads, (std::vector<Load>{{L"comctl32.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}}));
    const std::wstring file = moduleFile(module), folder = systemFolder();
    EXPECT_EQ(_wcsnicmp(file.c_str(), folder.c_str(), folder.size()), 0) << narrow(file);
    EXPECT_NE(loadSystemLibrary(L"comctl32.dll"), nullptr) << "through LoadLibraryExW itself";
}

// Windows 7 without the update refuses the flag: the file is then named by its full path in
// System32, with the search for its own imports beside it.
TEST_F(DllSearchTest, AWindowsThatRefusesTheFlagGetsTheFullPathInSystem32) {
    g_refusal = ERROR_INVALID_PARAMETER;
    const HMODULE module = loadSystemLibrary(L"comctl32.dll", refusingLoader);
    EXPECT_NE(module, nullptr);
    EXPECT_EQ(g_loads, (std::vector<Load>{
                           {L"comctl32.dll", LOAD_LIBRARY_SEARCH_SYSTEM32},
                           {systemFolder() + L"\\comctl32.dll", LOAD_WITH_ALTERED_SEARCH_PATH},
                       }));
}

// Any other failure is the DLL's own (missing, denied, damaged): a second try by path would
// find nothing else, or find what the flag was there to keep out.
TEST_F(DllSearchTest, OtherFailuresAreNotTriedAgain) {
    for (const DWORD error : {ERROR_MOD_NOT_FOUND, ERROR_ACCESS_DENIED, ERROR_BAD_EXE_FORMAT}) {
        SCOPED_TRACE(error);
        g_loads.clear();
        g_refusal = error;
        EXPECT_EQ(loadSystemLibrary(L"comctl32.dll", refusingLoader), nullptr);
        EXPECT_EQ(GetLastError(), error);
        EXPECT_EQ(g_loads, (std::vector<Load>{{L"comctl32.dll", LOAD_LIBRARY_SEARCH_SYSTEM32}}));
    }
}

std::vector<std::string> g_narrowing;

BOOL WINAPI recordDefaultDirectories(DWORD flags) {
    g_narrowing.push_back("SetDefaultDllDirectories " + std::to_string(flags));
    return TRUE;
}

BOOL WINAPI recordDllDirectory(LPCWSTR folder) {
    g_narrowing.push_back(folder ? "SetDllDirectoryW \"" + narrow(folder) + "\""
                                 : "SetDllDirectoryW null");
    return TRUE;
}

// Wine ignores an empty DLL folder, and GetDllDirectoryW gives the same for it as for none:
// what the programs call is all there is to see. Without SetDefaultDllDirectories, the empty
// folder is the one narrowing left, so it is called then too; and null would put the working
// folder back.
TEST_F(DllSearchTest, TheSearchIsNarrowedWithOrWithoutSetDefaultDllDirectories) {
    g_narrowing.clear();
    narrowDllSearch({recordDefaultDirectories, recordDllDirectory});
    EXPECT_EQ(g_narrowing,
              (std::vector<std::string>{
                  "SetDefaultDllDirectories " + std::to_string(LOAD_LIBRARY_SEARCH_SYSTEM32),
                  "SetDllDirectoryW \"\""}));
    g_narrowing.clear();
    narrowDllSearch({nullptr, recordDllDirectory});
    EXPECT_EQ(g_narrowing, (std::vector<std::string>{"SetDllDirectoryW \"\""}));
}

// The calls that the programs narrow their search with as they start are Windows's own.
TEST_F(DllSearchTest, TheCallsAreLookedUpInKernel32) {
    const DllSearchCalls calls = systemDllSearchCalls();
    const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
    EXPECT_NE(calls.setDefaultDllDirectories, nullptr) << "Wine has SetDefaultDllDirectories";
    EXPECT_EQ(reinterpret_cast<void*>(calls.setDefaultDllDirectories),
              reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDefaultDllDirectories")));
    EXPECT_EQ(reinterpret_cast<void*>(calls.setDllDirectory),
              reinterpret_cast<void*>(GetProcAddress(kernel32, "SetDllDirectoryW")));
}

}  // namespace
