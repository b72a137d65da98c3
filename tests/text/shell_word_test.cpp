// A word of a suggested command, as each shell takes it when a player pastes it. The POSIX form
// is pasted into real shells; the Windows form is held to the exact strings and to what cmd.exe
// and PowerShell do inside double quotes.
#include "text/shell_word.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_files.h"

namespace {

using testing_support::namesIn;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::WorkingDirectory;
using testing_support::writeFile;

// Names that a shell would act on, each with the POSIX and the Windows word for it. The
// commands in them would leave a file named pwned* in the working folder.
struct Awkward {
    const char* what;
    std::string name;
    std::string posix, windows;
};

const Awkward kAwkward[] = {
    {"plain", "Kesmora.exe", "Kesmora.exe", "Kesmora.exe"},
    {"a plain path", "games/Kesmora_1.02-d.exe", "games/Kesmora_1.02-d.exe",
     "games/Kesmora_1.02-d.exe"},
    {"a Windows path", "C:\\Games\\Kesmora.exe", "'C:\\Games\\Kesmora.exe'",
     "C:\\Games\\Kesmora.exe"},
    {"spaces", "My Game.exe", "'My Game.exe'", "\"My Game.exe\""},
    {"a variable and a command", "Ke$HOME`touch pwned1`.exe", "'Ke$HOME`touch pwned1`.exe'",
     "\"Ke`$HOME``touch pwned1``.exe\""},
    {"a command's output", "$(touch pwned2)", "'$(touch pwned2)'", "\"`$(touch pwned2)\""},
    {"a second command", "a;touch pwned3", "'a;touch pwned3'", "\"a;touch pwned3\""},
    {"a pipe and an and", "a|touch pwned4&&touch pwned5&", "'a|touch pwned4&&touch pwned5&'",
     "\"a|touch pwned4&&touch pwned5&\""},
    {"a redirection", "x>pwned6<y", "'x>pwned6<y'", "\"x>pwned6<y\""},
    {"a backslash", "back\\slash.exe", "'back\\slash.exe'", "back\\slash.exe"},
    {"single quotes", "it's 'quoted'", "'it'\\''s '\\''quoted'\\'''", "\"it's 'quoted'\""},
    {"a single quote alone", "'", "''\\'''", "\"'\""},
    {"double quotes", "say \"hi\".exe", "'say \"hi\".exe'", "\"say \"\"hi\"\".exe\""},
    {"PowerShell's double quotes", "\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x9E",
     "'\xE2\x80\x9Cquoted\xE2\x80\x9D \xE2\x80\x9E'",
     "\"`\xE2\x80\x9Cquoted`\xE2\x80\x9D `\xE2\x80\x9E\""},
    {"PowerShell's single quotes", "\xE2\x80\x98x\xE2\x80\x99", "'\xE2\x80\x98x\xE2\x80\x99'",
     "\"\xE2\x80\x98x\xE2\x80\x99\""},
    {"a leading dash", "-rf", "'-rf'", "\"-rf\""},
    {"accented, Chinese and Cyrillic", testing_support::kNameInThreeScripts,
     "'" + testing_support::kNameInThreeScripts + "'",
     "\"" + testing_support::kNameInThreeScripts + "\""},
    {"history", "wow!!.exe", "'wow!!.exe'", "\"wow!!.exe\""},
    {"globs", "*.exe [ab].exe ?.exe", "'*.exe [ab].exe ?.exe'", "\"*.exe [ab].exe ?.exe\""},
    {"braces", "{a,b}.exe", "'{a,b}.exe'", "\"{a,b}.exe\""},
    {"a home folder", "~/x", "'~/x'", "\"~/x\""},
    {"a home folder after an equals sign, as bash expands it", "x=~/y", "'x=~/y'", "\"x=~/y\""},
    {"a home folder after a colon", "a:~", "'a:~'", "\"a:~\""},
    {"a comment", "#x", "'#x'", "\"#x\""},
    {"zsh's command path", "=ls", "'=ls'", "\"=ls\""},
    {"cmd.exe's variables and escape", "100%PATH% ^& (x)", "'100%PATH% ^& (x)'",
     "\"100%PATH% ^& (x)\""},
    {"PowerShell's array, splat and block", "a,b @c {d}", "'a,b @c {d}'", "\"a,b @c {d}\""},
    {"a number to PowerShell", "1e3", "1e3", "\"1e3\""},
    {"a fraction to PowerShell", ".5", ".5", "\".5\""},
    {"a line end and a tab", "a\ntouch pwned7\tb", "'a\ntouch pwned7\tb'", "\"a?touch pwned7?b\""},
    {"DEL", "a\x7Fz", "'a\x7Fz'", "\"a?z\""},
    {"a trailing backslash", "folder\\ x\\", "'folder\\ x\\'", "\"folder\\ x\\\""},
    {"empty", "", "''", "\"\""},
};

TEST(ShellWordTest, EachNameHasItsWordForEachFamilyOfShells) {
    for (const Awkward& c : kAwkward) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(posixShellWord(c.name), c.posix);
        EXPECT_EQ(windowsShellWord(c.name), c.windows);
    }
}

// A file is no option: one whose name begins with a dash is named from the current folder, and
// only a file.
TEST(ShellWordTest, APathThatBeginsWithADashIsNamedFromTheCurrentFolder) {
    EXPECT_EQ(posixShellWord("-x.exe", WordKind::path), "./-x.exe");
    EXPECT_EQ(posixShellWord("-my game.exe", WordKind::path), "'./-my game.exe'");
    EXPECT_EQ(windowsShellWord("-x.exe", WordKind::path), ".\\-x.exe");
    EXPECT_EQ(windowsShellWord("-my $game.exe", WordKind::path), "\".\\-my `$game.exe\"");
    // Anywhere else a dash is only a dash, and a section name is given as it is.
    EXPECT_EQ(posixShellWord("a-x.exe", WordKind::path), "a-x.exe");
    EXPECT_EQ(posixShellWord("/tmp/-x.exe", WordKind::path), "/tmp/-x.exe");
    EXPECT_EQ(windowsShellWord("C:\\-x.exe", WordKind::path), "C:\\-x.exe");
    EXPECT_EQ(posixShellWord("-x", WordKind::text), "'-x'");
    EXPECT_EQ(windowsShellWord("-x", WordKind::text), "\"-x\"");
}

// What cmd.exe does with a Windows word: it toggles its quoting at each '"', and outside quotes
// acts on & | < > ^ ( ) and the rest. A word is safe when its quotes are balanced and nothing but
// a plain path's characters stands outside them. And what PowerShell does: a word that begins
// with '"' is one string to the next '"' that is not doubled or escaped with '`'; inside it '`'
// escapes the next character, and '$' or an unescaped '`' would act.
TEST(ShellWordTest, WindowsWordsLeaveNothingForEitherShellToActOn) {
    for (const Awkward& c : kAwkward) {
        SCOPED_TRACE(c.what);
        const std::string word = windowsShellWord(c.name);
        bool quoted = false;
        for (const char ch : word) {
            EXPECT_FALSE((ch >= '\0' && ch < ' ') || ch == '\x7F') << "no control for cmd.exe";
            if (ch == '"') {
                quoted = !quoted;
            } else if (!quoted) {
                const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                                   (ch >= '0' && ch <= '9') ||
                                   std::string("_.-\\/:").find(ch) != std::string::npos;
                EXPECT_TRUE(plain) << "'" << ch << "' outside quotes in " << word;
            }
        }
        EXPECT_FALSE(quoted) << "cmd.exe left inside quotes by " << word;
        if (word.empty() || word[0] != '"') continue;

        // The string as PowerShell reads it, which must end where the word ends.
        std::string read;
        std::size_t at = 1;
        for (; at < word.size(); ++at) {
            const bool escaped = word[at] == '`';
            if (escaped) ++at;
            ASSERT_LT(at, word.size()) << word;
            const bool quote =
                word[at] == '"' || (word.compare(at, 2, "\xE2\x80") == 0 && at + 2 < word.size() &&
                                    word[at + 2] >= '\x9C' && word[at + 2] <= '\x9E');
            if (!escaped && word[at] == '$') ADD_FAILURE() << "a bare $ in " << word;
            if (!escaped && quote) {
                if (word.compare(at, 2, "\"\"") != 0) break;
                ++at;
            }
            read += word[at];
        }
        EXPECT_EQ(at, word.size() - 1) << "PowerShell's string ends early in " << word;
        std::string expected;
        for (const char ch : c.name)
            expected += (ch >= '\0' && ch < ' ') || ch == '\x7F' ? '?' : ch;
        EXPECT_EQ(read, expected) << "PowerShell gives each character as it is";
    }
}

#if !defined(_WIN32)
// The POSIX words pasted into sh (dash) and into bash with its history expansion on, as in a
// terminal: each gives back exactly the one name, and nothing of it runs or expands.
TEST(ShellWordTest, PastedIntoAShellEachWordIsTheNameAndNothingRuns) {
    const struct {
        const char* shell;
        const char* preamble;
    } shells[] = {
        {"sh", ""},
        {"bash", "set -o history -H\n: a command in the history\n"},
    };
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    // For the globs to match, were they left bare.
    writeFile("a.exe", "");
    for (const auto& shell : shells) {
        SCOPED_TRACE(shell.shell);
        for (const Awkward& c : kAwkward) {
            SCOPED_TRACE(c.what);
            const std::string word = posixShellWord(c.name, WordKind::text);
            writeFile("pasted.sh", std::string(shell.preamble) + "printf '%s\\0' " + word + "\n");
            const std::string run = std::string(shell.shell) + " < pasted.sh > words 2>&1";
            EXPECT_EQ(std::system(run.c_str()), 0) << readFile("words");
            EXPECT_EQ(readFile("words"), c.name + '\0');
        }
    }
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"a.exe", "pasted.sh", "words"}))
        << "a command in a name ran";
}

// The names that a command cannot take for an option, through a shell as well.
TEST(ShellWordTest, APathWithADashComesThroughTheShellAsAFile) {
    TempDir dir;
    WorkingDirectory cwd(dir.path());
    writeFile("-n", "the file\n");
    const std::string run = "cat " + posixShellWord("-n", WordKind::path) + " > out 2>&1";
    EXPECT_EQ(std::system(run.c_str()), 0);
    EXPECT_EQ(readFile("out"), "the file\n");
}
#endif

}  // namespace
