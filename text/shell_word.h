#pragma once

#include <string>

// One word of a command that the program suggests and a player pastes into a shell: the shell
// must give the program exactly that word, and run nothing of it. A word of letters, digits
// and the characters of a plain path stays bare, so that the common command reads as typed.

// Whether a word names a file: one that begins with '-' would be taken for an option, so it is
// written from the current folder instead.
enum class WordKind { text, path };

// For sh and the shells of its family (bash, dash, zsh, ksh): in single quotes, inside which
// every character is itself, a single quote written as '\''.
std::string posixShellWord(const std::string& word, WordKind kind = WordKind::text);

// For cmd.exe and PowerShell alike, from UTF-8: in double quotes, the one form that both
// know, with what either of them would still act on inside made inert (see shell_word.cpp for
// the few characters that then reach one of the two changed).
std::string windowsShellWord(const std::string& word, WordKind kind = WordKind::text);

// This system's form. On Windows a section name in the code page's bytes is read as the screen
// shows it.
std::string shellWord(const std::string& word, WordKind kind = WordKind::text);
