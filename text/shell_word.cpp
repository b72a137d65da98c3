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

// True if `word` holds only ASCII letters, digits and characters of `others`.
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

// True if no POSIX shell acts on any character of `word`. The first character is stricter:
// there '~' and '=' expand (zsh), '#' starts a comment, '-' an option and '%' a job (fish).
bool posixPlain(const std::string& word) {
    if (word.empty()) return false;
    const char first = word[0];
    const bool plainStart =
        isAsciiLetter(first) || isDigit(first) || first == '_' || first == '.' || first == '/';
    return plainStart && madeOf(word, "_./-:,+=@%");
}

// True if `word` can stay bare for cmd.exe and PowerShell. PowerShell reads a bare word that
// starts with a digit (or '.' and a digit) as a number, and one that starts with '-' as a
// parameter, which version 5.1 splits at a dot.
bool windowsPlain(const std::string& word) {
    if (word.empty()) return false;
    const char first = word[0];
    const bool number = isDigit(first) || (first == '.' && word.size() > 1 && isDigit(word[1]));
    return !number && first != '-' && madeOf(word, "_.-\\/:");
}

// Returns 3 if U+201C, U+201D or U+201E starts at `at`, else 0. PowerShell reads them as '"'.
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

// Inside double quotes cmd.exe acts on '%' and '"', PowerShell on '$', '`' and its quotes.
// All are made inert for both shells; a few then reach the program changed:
// - '$', '`' and typographic quotes get PowerShell's escape '`'. cmd.exe passes the '`' on,
//   so the name is wrong, but nothing runs.
// - '%' stays: cmd.exe has no escape for it in quotes. %NAME% expands if NAME is set, but
//   runs nothing unless the value holds '"'. ('!' expands only under /V:ON.)
// Only section names, never file names, hold the rest:
// - '"' becomes '""': cmd.exe stays quoted, PowerShell reads one '"'. What the program gets
//   depends on its runtime.
// - A control character becomes '?', since cmd.exe would run what follows a line end.
// - A final '\' stays single, as PowerShell wants; cmd.exe's runtime then reads '\"' as '"'.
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
    // Decode code-page bytes first: the second byte of a two-byte character may be '`'.
    const std::wstring screen = screenTextOf(word);
    return windowsShellWord(utf16ToUtf8(std::u16string(screen.begin(), screen.end())), kind);
#else
    return posixShellWord(word, kind);
#endif
}
