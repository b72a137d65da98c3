#include "engine/new_exe_name.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/file_open.h"

namespace {

constexpr int kLastSerial = 998;

}  // namespace

NewExeSlot findNewExeSlot(const char* exeName, int fromSerial) {
    NewExeSlot slot;
    // ".NNN.exe" and the terminating NUL: every candidate fills the buffer exactly.
    std::string candidate(std::strlen(exeName) + 9, '\0');
    for (int serial = fromSerial; serial <= kLastSerial; ++serial) {
        std::snprintf(&candidate[0], candidate.size(), "%s.%03d.exe", exeName, serial);
        // One question per name, so that a name another job takes meanwhile cannot be seen
        // both as free and as taken.
        const int why = newNameError(candidate.c_str());
        if (why == EEXIST) continue;
        candidate.pop_back();
        slot.name = candidate;
        slot.serial = serial;
        slot.nameError = why;
        return slot;
    }
    return slot;
}
