// The words of a suggested command (text/shell_word.h) pasted into cmd.exe, Wine's, in front of
// kesmora-patch.exe identify, which names the file that it was given and cannot find: each
// name reaches the program as the one word that cmd.exe makes of it, and nothing of it runs.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/test_files.h"
#include "text/shell_word.h"
#include "text/windows_text.h"
#include "wine_paths.h"

namespace {

using testing_support::exists;
using testing_support::namesIn;
using testing_support::readFile;
using testing_support::TempDir;

const std::string kPatchProgram = windowsPathOfUnix(KESMORA_PATCH_EXE);

// Runs `line` in `folder` as cmd.exe runs a line typed at its prompt (/s: the quotes around it
// are cmd.exe's own); its exit status.
DWORD runTyped(const std::string& line, const std::string& folder) {
    std::wstring command, where;
    EXPECT_TRUE(toWide("cmd.exe /d /s /c \"" + line + "\"", command));
    EXPECT_TRUE(toWide(folder, where));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, where.c_str(),
                        &startup, &process)) {
        ADD_FAILURE() << "cmd.exe did not start: " << GetLastError();
        return 1;
    }
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
    DWORD status = 1;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

// What identify said of the word, in the folder.
std::string saidOf(const std::string& word, const std::string& folder) {
    const std::string said = folder + "\\said.txt";
    std::remove(said.c_str());
    runTyped("\"" + kPatchProgram + "\" identify " + word + " 2>said.txt", folder);
    return exists(said) ? readFile(said) : "(nothing: said.txt was not written)";
}

TEST(PastedCommandTest, EachNameReachesTheProgramAsOneWordAndNothingRuns) {
    // A variable that is set, for the one thing that cmd.exe does inside quotes.
    SetEnvironmentVariableW(L"KESMORA_SET", L"value");
    const struct {
        const char* what;
        std::string name;
        std::string given;  // the name that the program gets
        WordKind kind = WordKind::path;
    } cases[] = {
        {"spaces", "My Game.exe", "My Game.exe"},
        {"what cmd.exe acts on outside quotes", "a&echo pwned>pwned1.txt|more<x^y(z);v,w=u!t",
         "a&echo pwned>pwned1.txt|more<x^y(z);v,w=u!t"},
        {"PowerShell's variables and commands, escaped for it, with its escape kept by cmd.exe",
         "Ke$HOME`echo pwned>pwned2.txt`.exe", "Ke`$HOME``echo pwned>pwned2.txt``.exe"},
        {"quotes, as a section name may hold them", "say \"hi\" & echo pwned>pwned3.txt",
         "say \"hi\" & echo pwned>pwned3.txt", WordKind::text},
        {"a quote alone", "5\" & echo pwned>pwned4.txt", "5\" & echo pwned>pwned4.txt",
         WordKind::text},
        {"a percent sign, and a variable that is not set", "100% %KESMORA_UNSET%.exe",
         "100% %KESMORA_UNSET%.exe"},
        {"a variable that is set, which cmd.exe replaces in quotes too", "%KESMORA_SET% & x.exe",
         "value & x.exe"},
        {"a leading dash", "-x.exe", ".\\-x.exe"},
        {"three scripts", testing_support::kNameInThreeScripts + ".exe",
         testing_support::kNameInThreeScripts + ".exe"},
    };
    TempDir dir;
    const std::string folder = dir.path().u8string();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string word = windowsShellWord(c.name, c.kind);
        // A name that no file can have on Windows (one with '"', '<', '>' or '|') is a file
        // that is not there, named exactly as the program got it.
        EXPECT_EQ(saidOf(word, folder), c.given + " not found.\r\n") << word;
    }
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"said.txt"}) << "a name ran";

    // Were the word left bare, cmd.exe would run what follows the '&': the test would see it.
    saidOf("a&echo ran>control.txt", folder);
    EXPECT_TRUE(exists(folder + "\\control.txt"));
}

}  // namespace
