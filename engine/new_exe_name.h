#pragma once

#include <string>

// The new executable's name, "<exeName>.NNN.exe" with NNN from 000 to 998, and the two rules
// about it, each said once:
// - a name is taken when it can be opened for reading, and a job takes the first name that is
//   not (firstFreeNewExeName);
// - a name that nothing readable holds may still be held by something that cannot be read (a
//   folder of that name): no file can be made under it (newNameError, files/file_open.h).

// The first name that is not taken, searching from `serial` on; `serial` becomes the serial of
// the name found. Empty when every name from there to 998 is taken.
std::string firstFreeNewExeName(const char* exeName, int& serial);
std::string firstFreeNewExeName(const char* exeName);
