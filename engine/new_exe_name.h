#pragma once

#include <string>

// The new executable's name: the first "<exeName>.NNN.exe", NNN from 000 to 998, that cannot
// be opened for reading. Empty when all 999 names are taken.
std::string firstFreeNewExeName(const char* exeName);
