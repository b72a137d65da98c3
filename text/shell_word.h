#pragma once

#include <string>

// Quoting of one word in a command that a player pastes into a shell: the shell passes the
// word unchanged and runs none of it. A plain word stays bare.

// A path that starts with '-' gets a "./" or ".\" prefix, so it is not read as an option.
enum class WordKind { text, path };

// For sh, bash, dash, zsh and ksh: single quotes, with each ' written as '\''.
std::string posixShellWord(const std::string& word, WordKind kind = WordKind::text);

// For cmd.exe and PowerShell alike, from UTF-8: double quotes, with what either shell acts on
// made inert. A few characters reach the program changed; see shell_word.cpp.
std::string windowsShellWord(const std::string& word, WordKind kind = WordKind::text);

// The form for this platform's shells. On Windows, code-page bytes are first read as the
// screen shows them.
std::string shellWord(const std::string& word, WordKind kind = WordKind::text);
