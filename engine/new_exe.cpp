// Making the new executable: the first free "<exe>.NNN.exe", a byte-for-byte copy of the target.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/file_copy.h"
#include "engine/file_open.h"
#include "engine/messages.h"
#include "engine/new_exe_name.h"
#include "engine/patcher.h"

namespace {

constexpr int kLastSerial = 998;

}  // namespace

std::string firstFreeNewExeName(const char* exeName) {
    // ".NNN.exe" and the terminating NUL: every candidate fills the buffer exactly.
    std::string candidate(std::strlen(exeName) + 9, '\0');
    for (int serial = 0; serial <= kLastSerial; ++serial) {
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

bool Patcher::createNewExe() {
    const std::string name = firstFreeNewExeName(exeName);
    if (name.empty()) return false;
    newExeName = new char[name.size() + 1];
    std::memcpy(newExeName, name.c_str(), name.size() + 1);
    ownsNewExeName = true;
    // Exclusive creation: a name that exists but cannot be read is never truncated.
    newExeFile = createExclusive(newExeName);
    return true;
}

bool Patcher::copyExe() {
    if (!exeFile || !newExeFile) {
        report(msg::kCopyFailed);
        error = true;
        return false;
    }
    if (!copyFileData(exeFile, newExeFile)) {
        report(msg::kCopyFailed);
        error = true;
        return false;
    }
    return true;
}

void Patcher::prepareNewExe() {
    if (!createNewExe()) {
        report(msg::kNoFreeName);
        error = true;
        return;
    }
    const bool created = newExeFile != nullptr;
    bool copied = copyExe();
    if (newExeFile) {
        // The close writes out the last buffered bytes: a full disk may show only here.
        const bool closed = std::fclose(newExeFile) == 0;
        newExeFile = nullptr;
        if (copied && !closed) {
            report(msg::kCopyFailed);
            error = true;
            copied = false;
        }
    }
    // An incomplete copy is of no use to anyone and may hold much of a full disk.
    if (created && !copied) removeFile(newExeName);
}
