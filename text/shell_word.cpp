#include "text/shell_word.h"

#include <string_view>

#if defined(_WIN32)
#include "text/unicode.h"
#include "text/windows_text.h"
#endif

namespace {

bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether every character of `word` is a letter, a digit or one of `others`.
bool madeOf(const std::string& word, std::string_view others) {
    for (const char c : word) {
        if (!isAsciiLetter(c) && !isDigit(c) && others.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

std::string fromCurrentFolder(const std::string& word, WordKind kind, const char* prefix) {
    return kind == WordKind::path && !word.empty() && word[0] == '-' ? prefix + word : word;
}

// No shell of the family acts on these, wherever they stand in a word. The first character is
// held to less: '~' and '=' expand there (zsh), '#' starts a comment, '-' an option, and a
// leading '%' is a job in fish.
bool posixPlain(const std::string& word) {
    if (word.empty()) return false;
    const char first = word[0];
    const bool plainStart =
        isAsciiLetter(first) || isDigit(first) || first == '_' || first == '.' || first == '/';
    return plainStart && madeOf(word, "_./-:,+=@%");
}

// PowerShell reads a bare word that begins with a digit (or a dot and a digit) as a number,
// and one that begins with '-' as a parameter, which Windows PowerShell 5.1 splits at a dot.
bool windowsPlain(const std::string& word) {
    if (word.empty()) return false;
    const char first = word[0];
    const bool number = isDigit(first) || (first == '.' && word.size() > 1 && isDigit(word[1]));
    return !number && first != '-' && madeOf(word, "_.-\\/:");
}

// PowerShell takes U+201C, U+201D and U+201E for a double quote, which would end its string:
// their UTF-8 at `at`, or 0.
std::size_t powerShellQuoteAt(const std::string& word, std::size_t at) {
    const bool quote = word.compare(at, 2, "\xE2\x80") == 0 && at + 2 < word.size() &&
                       word[at + 2] >= '\x9C' && word[at + 2] <= '\x9E';
    return quote ? 3 : 0;
}

}  // namespace

std::string posixShellWord(const std::string& text, WordKind kind) {
    const std::string word = fromCurrentFolder(text, kind, "./");
    if (posixPlain(word)) return word;
    std::string quoted = "'";
    for (const char c : word) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// In double quotes cmd.exe acts on nothing but '%' and '"', and PowerShell on '$', '`' and its
// double quotes (and makes one of two). What is left to act on is made inert for both, at the
// cost of exactness in one of them:
// - '$', '`' and PowerShell's typographic double quotes take PowerShell's escape, a '`' before
//   them: PowerShell gives them as they are, cmd.exe gives the '`' too, which makes a name of
//   no file, and runs nothing.
// - '%' stays: cmd.exe replaces %NAME% with the variable NAME's value when NAME is set, in
//   quotes too, and has no escape there. Nothing else runs unless that value holds a '"'.
//   PowerShell gives it as it is. ('!' expands only when cmd.exe runs with /V:ON.)
// Only a section name, never a Windows file name, can hold the rest:
// - '"' is written '""', which keeps cmd.exe inside the quotes and which PowerShell reads as
//   one '"'; whether the program gets it depends on its runtime and on PowerShell's version.
// - A control character is written '?': cmd.exe would end the command at a line end, and
//   run the rest as a command of its own.
// - A '\' at the end stays single, as PowerShell wants it; the runtime behind cmd.exe reads it
//   with the closing quote as a '"'.
std::string windowsShellWord(const std::string& text, WordKind kind) {
    const std::string word = fromCurrentFolder(text, kind, ".\\");
    if (windowsPlain(word)) return word;
    std::string quoted = "\"";
    for (std::size_t at = 0; at < word.size(); ++at) {
        const char c = word[at];
        if (const std::size_t length = powerShellQuoteAt(word, at)) {
            quoted += '`';
            quoted.append(word, at, length);
            at += length - 1;
        } else if (c == '$' || c == '`') {
            quoted += '`';
            quoted += c;
        } else if (c == '"') {
            quoted += "\"\"";
        } else if ((c >= '\0' && c < ' ') || c == '\x7F') {
            quoted += '?';
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

std::string shellWord(const std::string& word, WordKind kind) {
#if defined(_WIN32)
    // A section name holds the code page's bytes, whose second byte of two may look like '`'.
    const std::wstring screen = screenTextOf(word);
    return windowsShellWord(utf16ToUtf8(std::u16string(screen.begin(), screen.end())), kind);
#else
    return posixShellWord(word, kind);
#endif
}
