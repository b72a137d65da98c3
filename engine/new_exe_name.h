#pragma once

#include <string>

// The new executable's name, "<exeName>.NNN.exe" with NNN from 000 to 998. A name is taken
// when it can be opened for reading; a free one may still be held by something unreadable,
// such as a folder (newNameError in files/file_open.h).

// The first free name from `serial` on, which is set to the serial of the name found. Empty
// when every name from there to 998 is taken.
std::string firstFreeNewExeName(const char* exeName, int& serial);
std::string firstFreeNewExeName(const char* exeName);
