// The planting test's control: a program built the ordinary way, which imports comctl32 at
// load time and loads the other planted names by name. Under the test's settings it must load
// every planted copy, or the test would prove nothing about the programs.
#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>

int main() {
    InitCommonControls();
    const wchar_t* const others[] = {L"uxtheme.dll", L"dwmapi.dll", L"winmm.dll", L"cryptbase.dll"};
    for (const wchar_t* name : others)
        LoadLibraryW(name);
    return 0;
}
