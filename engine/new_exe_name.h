#pragma once

#include <string>

// The new executable's name: the first "<exeName>.NNN.exe", NNN from 000 to 998, that cannot
// be opened for reading. Empty when all 999 names are taken.
std::string firstFreeNewExeName(const char* exeName);

// The same, searching from `serial` on; `serial` becomes the serial of the name found.
std::string firstFreeNewExeName(const char* exeName, int& serial);
