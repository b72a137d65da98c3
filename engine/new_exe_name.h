#pragma once

#include <string>

// The new executable's name, "<exeName>.NNN.exe" with NNN from 000 to 998. A name is taken
// when it can be opened for reading; a free one may still be held by something unreadable,
// such as a folder (newNameError in files/file_open.h).

// The first free name from `serial` on, which is set to the serial of the name found. Empty
// when every name from there to 998 is taken.
std::string firstFreeNewExeName(const char* exeName, int& serial);

// Where a job's new executable goes: the first free name, found once before the file is made.
struct NewExeSlot {
    std::string name;   // empty when every name is taken
    int serial = 0;     // its serial
    int nameError = 0;  // newNameError(name): 0, or why no file can be made under it
};

NewExeSlot findNewExeSlot(const char* exeName);
