// kesmora-patch.exe and the console window it runs in, under Wine with a display (a console
// window needs one): alone on its console, as Explorer starts it, it waits for Enter before the
// window closes; on a console that another program shares, or with its input or output
// redirected, it never waits.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <string>

#include "child_process.h"
#include "cli/cli_messages.h"
#include "engine/messages.h"
#include "engine/report.h"
#include "lang/translation.h"
#include "patcher_driver.h"
#include "support/test_files.h"
#include "wine_paths.h"

namespace {

using testing_support::TempDir;

const std::string kProgram = windowsPathOfUnix(KESMORA_PATCH_EXE);
const std::wstring kPressEnter = L"Press Enter to close this window.";

// What a console's screen shows, each run of blanks (a line's end among them) as one space: a
// long line wraps onto the next row unbroken.
std::wstring screenOf(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) return std::wstring();
    const SHORT width = info.dwSize.X;
    std::wstring rows;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring line(static_cast<std::size_t>(width), L' ');
        DWORD read = 0;
        ReadConsoleOutputCharacterW(screen, &line[0], width, COORD{0, row}, &read);
        rows += line.substr(0, read);
    }
    std::wstring shown;
    for (const wchar_t c : rows) {
        if (c == L' ' && (shown.empty() || shown.back() == L' ')) continue;
        shown += c;
    }
    if (!shown.empty() && shown.back() == L' ') shown.pop_back();
    return shown;
}

// `text` without its blanks. A row that the text fills to its last column wraps onto the next
// without a blank that the screen could show, so the screen is compared word for word this way.
std::wstring withoutBlanks(const std::wstring& text) {
    std::wstring kept;
    for (const wchar_t c : text) {
        if (c != L' ') kept += c;
    }
    return kept;
}

// Presses Enter on the console whose input `input` is.
void pressEnter(HANDLE input) {
    INPUT_RECORD keys[2] = {};
    for (int i = 0; i < 2; ++i) {
        keys[i].EventType = KEY_EVENT;
        keys[i].Event.KeyEvent.bKeyDown = i == 0;
        keys[i].Event.KeyEvent.wRepeatCount = 1;
        keys[i].Event.KeyEvent.wVirtualKeyCode = VK_RETURN;
        keys[i].Event.KeyEvent.uChar.UnicodeChar = L'\r';
    }
    DWORD written = 0;
    WriteConsoleInputW(input, keys, 2, &written);
}

class ConsoleWindowTest : public ::testing::Test {
protected:
    ConsoleWindowTest() { FreeConsole(); }
    ~ConsoleWindowTest() override {
        if (process.hProcess) {
            TerminateProcess(process.hProcess, 99);
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        closeConsoleHandles();
        FreeConsole();
    }

    // A console of this process's own, with inheritable handles on its screen and its input;
    // false where none can be made.
    bool makeConsole() {
        if (!AllocConsole()) return false;
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable, OPEN_EXISTING, 0,
                             nullptr);
        input =
            CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        &inheritable, OPEN_EXISTING, 0, nullptr);
        return true;
    }
    void closeConsoleHandles() {
        for (HANDLE* handle : {&screen, &input}) {
            if (*handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
            *handle = INVALID_HANDLE_VALUE;
        }
    }
    // The console's input and screen as standard handles.
    STARTUPINFOW consoleHandles() const {
        STARTUPINFOW handles{};
        handles.cb = sizeof handles;
        handles.dwFlags = STARTF_USESTDHANDLES;
        handles.hStdInput = input;
        handles.hStdOutput = screen;
        handles.hStdError = screen;
        return handles;
    }

    // kesmora-patch.exe in the folder without the game, with `flags` and, when `handles` is
    // set, the standard handles given.
    bool start(DWORD flags, const STARTUPINFOW* handles = nullptr) {
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (handles) startup = *handles;
        std::wstring line = commandLineOf(kProgram, {});
        return CreateProcessW(nullptr, &line[0], nullptr, nullptr, handles != nullptr, flags,
                              nullptr, wideOf(dir.path().u8string()).c_str(), &startup,
                              &process) != 0;
    }
    // Its exit status once it has ended, or -1 when it runs after `milliseconds`.
    int exitStatus(DWORD milliseconds) {
        if (WaitForSingleObject(process.hProcess, milliseconds) != WAIT_OBJECT_0) return -1;
        DWORD status = 0;
        GetExitCodeProcess(process.hProcess, &status);
        return static_cast<int>(status);
    }

    TempDir dir;
    PROCESS_INFORMATION process{};
    HANDLE screen = INVALID_HANDLE_VALUE;
    HANDLE input = INVALID_HANDLE_VALUE;
};

// Explorer gives the program a console of its own. Here this process makes one, starts the
// program on it and lets go of it at once: the program is then alone on it, as it is when
// Explorer starts it. (Attaching to a console to read it would make two processes on it; under
// Wine the handles of a console that this process has let go of still read it.)
TEST_F(ConsoleWindowTest, AConsoleWindowOfItsOwnStaysOpenUntilEnter) {
    if (!makeConsole()) GTEST_SKIP() << "no console here";
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) GTEST_SKIP() << "no console window (display?)";
    const STARTUPINFOW handles = consoleHandles();
    ASSERT_TRUE(start(0, &handles));
    FreeConsole();

    std::wstring shown;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (withoutBlanks(shown).find(withoutBlanks(kPressEnter)) == std::wstring::npos &&
           exitStatus(50) == -1 && std::chrono::steady_clock::now() < until) {
        shown = screenOf(screen);
    }
    const std::wstring here = wideOf(dir.path().u8string());
    EXPECT_EQ(withoutBlanks(shown),
              withoutBlanks(L"Kesmora.exe not found. Looked for Kesmora.exe in " + here +
                            L" Looked for patchData.ini in " + here +
                            L" Looked for customOffsets.ini in " + here +
                            L" Run kesmora-patch in the game's folder, or give the files' paths "
                            L"with --exe, --patch-file or --offsets. " +
                            kPressEnter))
        << std::string(shown.begin(), shown.end());
    EXPECT_EQ(exitStatus(500), -1) << "it did not wait";
    pressEnter(input);
    EXPECT_EQ(exitStatus(10000), 1);
}

// Chinese on a console whose code page (Windows-1252 here) has no Chinese: written wide, it
// shows as Chinese; into a pipe it is UTF-8. LANGUAGE chooses it, as --language does, which
// also gives English, and the help in German as the catalogue has it.
TEST_F(ConsoleWindowTest, ChineseShowsAsChineseAndIsUtf8InAPipe) {
    ASSERT_TRUE(useLanguage("zh_TW"));
    const std::string notFound = formatText(msg::kTargetNotFound, "Kesmora.exe");
    const std::wstring pressEnterInChinese = wideOf(translated(cliMsg::kPressEnter));
    useLanguage("");
    ASSERT_NE(notFound, "Kesmora.exe not found.") << "the catalogue does not translate it";
    ASSERT_NE(GetACP(), 950u);

    const ProgramRun piped = runProgram(kProgram, {"--language=zh_TW"}, dir.path().u8string());
    EXPECT_EQ(piped.status, 1);
    EXPECT_EQ(piped.err.rfind(notFound + "\r\n", 0), 0u) << piped.err;
    const ProgramRun english = runProgram(kProgram, {"--language=en"}, dir.path().u8string());
    EXPECT_EQ(english.err.rfind("Kesmora.exe not found.\r\n", 0), 0u) << english.err;
    // The help as the catalogue has it, with CR LF line ends.
    ASSERT_TRUE(useLanguage("de"));
    std::string help;
    for (const char c : formatText(cliMsg::kUsage, "de, fr, zh_TW")) {
        if (c == '\n') help += '\r';
        help += c;
    }
    useLanguage("");
    EXPECT_EQ(runProgram(kProgram, {"--language=de", "--help"}, dir.path().u8string()).out, help);

    if (!makeConsole()) GTEST_SKIP() << "no console here";
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) GTEST_SKIP() << "no console window (display?)";
    wchar_t previous[64] = L"";
    const bool hadLanguage = GetEnvironmentVariableW(L"LANGUAGE", previous, 64) != 0;
    SetEnvironmentVariableW(L"LANGUAGE", L"zh_TW");
    const STARTUPINFOW handles = consoleHandles();
    const bool started = start(0, &handles);
    SetEnvironmentVariableW(L"LANGUAGE", hadLanguage ? previous : nullptr);
    ASSERT_TRUE(started);
    FreeConsole();
    std::wstring shown;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (withoutBlanks(shown).find(withoutBlanks(pressEnterInChinese)) == std::wstring::npos &&
           exitStatus(50) == -1 && std::chrono::steady_clock::now() < until) {
        shown = screenOf(screen);
    }
    EXPECT_EQ(withoutBlanks(shown).rfind(withoutBlanks(wideOf(notFound)), 0), 0u) << utf8Of(shown);
    EXPECT_NE(withoutBlanks(shown).find(withoutBlanks(pressEnterInChinese)), std::wstring::npos)
        << utf8Of(shown);
    pressEnter(input);
    EXPECT_EQ(exitStatus(10000), 1);
}

// A command prompt's console: this process's, which the program shares.
TEST_F(ConsoleWindowTest, OnAConsoleThatAnotherProgramSharesItDoesNotWait) {
    if (!makeConsole()) GTEST_SKIP() << "no console here";
    const STARTUPINFOW handles = consoleHandles();
    ASSERT_TRUE(start(0, &handles));
    EXPECT_EQ(exitStatus(20000), 1);
    const std::wstring shown = screenOf(screen);
    EXPECT_NE(shown.find(L"Kesmora.exe not found."), std::wstring::npos);
    EXPECT_EQ(withoutBlanks(shown).find(withoutBlanks(kPressEnter)), std::wstring::npos);
}

// Alone on its console, as in the first test, but with its input or its output a pipe (its
// input one that stays open: a wait would never end).
TEST_F(ConsoleWindowTest, WithInputOrOutputRedirectedItDoesNotWait) {
    for (const bool outputRedirected : {true, false}) {
        SCOPED_TRACE(outputRedirected ? "output into a pipe" : "input from a pipe");
        if (!makeConsole()) GTEST_SKIP() << "no console here";
        SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
        HANDLE pipeRead = nullptr;
        HANDLE pipeWrite = nullptr;
        ASSERT_TRUE(CreatePipe(&pipeRead, &pipeWrite, &inheritable, 0));
        SetHandleInformation(outputRedirected ? pipeRead : pipeWrite, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW handles = consoleHandles();
        if (outputRedirected) {
            handles.hStdOutput = pipeWrite;
            handles.hStdError = pipeWrite;
        } else {
            handles.hStdInput = pipeRead;
        }
        ASSERT_TRUE(start(0, &handles));
        FreeConsole();
        CloseHandle(outputRedirected ? pipeWrite : pipeRead);
        EXPECT_EQ(exitStatus(20000), 1);
        // Read once it has ended, however: a program that waits would never close the pipe.
        TerminateProcess(process.hProcess, 99);
        if (outputRedirected) {
            const std::string said = readToEnd(pipeRead);
            CloseHandle(pipeRead);
            EXPECT_EQ(said.rfind("Kesmora.exe not found.\r\n", 0), 0u) << said;
            EXPECT_EQ(said.find("Press Enter"), std::string::npos) << said;
        } else {
            const std::wstring shown = screenOf(screen);
            EXPECT_EQ(shown.rfind(L"Kesmora.exe not found.", 0), 0u);
            EXPECT_EQ(withoutBlanks(shown).find(withoutBlanks(kPressEnter)), std::wstring::npos);
            CloseHandle(pipeWrite);
        }
        closeConsoleHandles();
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        process = PROCESS_INFORMATION{};
    }
}

}  // namespace
