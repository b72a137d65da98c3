#include "engine/new_exe_name.h"

#include <cstdio>
#include <cstring>

#include "files/file_open.h"

namespace {

constexpr int kLastSerial = 998;

}  // namespace

std::string firstFreeNewExeName(const char* exeName, int& serial) {
    // ".NNN.exe" and the terminating NUL: every candidate fills the buffer exactly.
    std::string candidate(std::strlen(exeName) + 9, '\0');
    for (; serial <= kLastSerial; ++serial) {
        std::snprintf(&candidate[0], candidate.size(), "%s.%03d.exe", exeName, serial);
        std::FILE* probe = openForReading(candidate.c_str());
        if (!probe) {
            candidate.pop_back();
            return candidate;
        }
        std::fclose(probe);
    }
    return std::string();
}

NewExeSlot findNewExeSlot(const char* exeName) {
    NewExeSlot slot;
    slot.name = firstFreeNewExeName(exeName, slot.serial);
    if (!slot.name.empty()) slot.nameError = newNameError(slot.name.c_str());
    return slot;
}
