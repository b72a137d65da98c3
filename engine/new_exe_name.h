#pragma once

#include <string>

// The new executable's name, "<exeName>.NNN.exe" with NNN from 000 to 998. A name is free only
// when nothing has it: a file, even one that another program holds or that cannot be opened,
// a folder or a link to nowhere all take it (newNameError in files/file_open.h).

// Where a job's new executable goes: the first free name, found once before the file is made
// and again, from the next serial on, whenever another job or program takes it meanwhile.
struct NewExeSlot {
    std::string name;   // empty when every name is taken
    int serial = 0;     // its serial
    int nameError = 0;  // 0, or why the system cannot tell whether anything has the name
};

// The first free name from `fromSerial` on. When the system cannot tell whether a name is
// free (the name is too long, say), the search ends there with that name and its error: every
// other name of the folder would meet the same.
NewExeSlot findNewExeSlot(const char* exeName, int fromSerial = 0);
