// Making the new executable: a copy of the target, named only once it is complete.
#include <cerrno>
#include <cstdio>
#include <string>

#include "engine/messages.h"
#include "engine/new_exe_name.h"
#include "engine/patcher.h"
#include "files/file_copy.h"
#include "files/file_open.h"
#include "files/file_system.h"

bool Patcher::createNewExe() {
    newExeSerial = 0;
    const std::string name = firstFreeNewExeName(exeName.c_str(), newExeSerial);
    if (name.empty()) return false;
    newExeName = name;
    // A name held by something unreadable (a folder) counts as free, but could never be the
    // new file's: then, as when the folder cannot be written, no file is made.
    const int held = newNameError(name.c_str());
    newExeStatus = held ? IoStatus::fromErrno(held) : newExeFile.create(exeName);
    return true;
}

bool Patcher::copyExe() {
    if (!newExeFile.isOpen()) {
        report(msg::kCopyFailed);
        failOnNewFile(JobOutcome::Fault::cannotOpen, newExeStatus);
        return false;
    }
    const IoStatus status = copyFileData(exeFile, newExeFile.stream());
    if (!status.ok()) {
        report(msg::kCopyError, exeName.c_str(), newExeName.c_str(), status.reason().c_str());
        report(msg::kCopyFailed);
        failOnNewFile(JobOutcome::Fault::ioError, status);
        return false;
    }
    return true;
}

void Patcher::prepareNewExe() {
    if (!createNewExe()) {
        report(msg::kNoFreeName);
        fail(JobOutcome::stoppedAt(JobOutcome::Step::newFile));
        return;
    }
    // An incomplete copy is of no use to anyone and may hold much of a full disk.
    if (!copyExe()) newExeFile.discard();
}

bool Patcher::publishNewExe() {
    // The name chosen at the start, or the next free one if a file took it meanwhile.
    std::string name = newExeName;
    int serial = newExeSerial;
    for (;;) {
        IoStatus status;
        switch (newExeFile.publish(name, status)) {
            case fileSystem::Naming::named:
                newExeName = name;
                published_ = true;
                return true;
            case fileSystem::Naming::failed:
                report(msg::kSaveError, name.c_str(), status.reason().c_str());
                failOnNewFile(JobOutcome::Fault::ioError, status);
                return false;
            case fileSystem::Naming::taken:
                break;
        }
        ++serial;
        name = firstFreeNewExeName(exeName.c_str(), serial);
        if (name.empty()) {
            newExeFile.discard();
            report(msg::kNoFreeName);
            fail(JobOutcome::stoppedAt(JobOutcome::Step::newFile));
            return false;
        }
    }
}
