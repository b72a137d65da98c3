#pragma once

#include <string>

// One word of a command that a player pastes into a shell: the shell passes exactly that word
// and runs nothing of it. A plain word stays bare.

// Whether a word is a path; a path that begins with '-' is written from the current folder,
// so that it is not taken for an option.
enum class WordKind { text, path };

// For sh and its family (bash, dash, zsh, ksh): in single quotes, a single quote as '\''.
std::string posixShellWord(const std::string& word, WordKind kind = WordKind::text);

// For cmd.exe and PowerShell alike, from UTF-8: in double quotes, with what either acts on
// made inert. A few characters then reach one of the two changed (see shell_word.cpp).
std::string windowsShellWord(const std::string& word, WordKind kind = WordKind::text);

// This system's form. On Windows, code-page bytes are read as the screen shows them.
std::string shellWord(const std::string& word, WordKind kind = WordKind::text);
