// file-holder FOLDER HOLD_MS [--share-delete]: another program that opens a job's new file as
// soon as it appears, as a virus scanner, a backup or an indexing program does.
//
// Prints "ready" once it watches FOLDER. Then it waits for an unfinished file of Kesmora.exe
// ("Kesmora.exe.unfinished-*.tmp") and opens it at once for reading, letting others read and
// write it but neither delete nor rename it (unless --share-delete, which hinders nothing: for
// measuring). It holds the file HOLD_MS milliseconds, closes it, and waits up to 30 s for
// "Kesmora.exe.000.exe". Last it prints
//   opened <ms> named <ms> released <ms>
// in milliseconds: when it opened the file, counted from "ready"; then, counted from that
// opening, when the name appeared (-1 for never) and when it let go. Exit status 2 when no
// unfinished file could be opened within 30 s.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cwchar>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

bool exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Opens the first unfinished file that is there; INVALID_HANDLE_VALUE when none could be.
HANDLE openUnfinished(const std::wstring& folder, DWORD sharing) {
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileW((folder + L"\\Kesmora.exe.unfinished-*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return INVALID_HANDLE_VALUE;
    FindClose(search);
    return CreateFileW((folder + L"\\" + found.cFileName).c_str(), GENERIC_READ, sharing, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: file-holder FOLDER HOLD_MS [--share-delete]\n");
        return 64;
    }
    const std::wstring folder = argv[1];
    const long long holdFor = std::wcstoll(argv[2], nullptr, 10);
    DWORD sharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
    if (argc > 3 && std::wstring(argv[3]) == L"--share-delete") sharing |= FILE_SHARE_DELETE;
    const std::wstring result = folder + L"\\Kesmora.exe.000.exe";

    std::printf("ready\n");
    std::fflush(stdout);
    // Looked for without a pause: the job may name its file within milliseconds.
    const Clock::time_point start = Clock::now();
    HANDLE file = INVALID_HANDLE_VALUE;
    while (file == INVALID_HANDLE_VALUE) {
        if (millisecondsSince(start) > 30000) return 2;
        file = openUnfinished(folder, sharing);
    }
    const Clock::time_point opened = Clock::now();

    long long named = -1;
    while (millisecondsSince(opened) < holdFor) {
        if (named < 0 && exists(result)) named = millisecondsSince(opened);
        Sleep(1);
    }
    CloseHandle(file);
    const long long released = millisecondsSince(opened);
    while (named < 0 && millisecondsSince(opened) < released + 30000) {
        if (exists(result)) named = millisecondsSince(opened);
        Sleep(1);
    }
    std::printf("opened %lld named %lld released %lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(opened - start).count()),
                named, released);
    return 0;
}
