// Making the new executable: a copy of the target, named only once it is complete.
#include <cstdio>
#include <string>

#include "engine/messages.h"
#include "engine/new_exe_name.h"
#include "engine/patcher.h"
#include "files/file_copy.h"
#include "files/file_system.h"

bool Patcher::prepareNewExe(const NewExeSlot& slot) {
    if (slot.name.empty()) {
        report(msg::kNoFreeName);
        outcome_ = JobOutcome::stoppedAt(JobOutcome::Step::newFile);
        return false;
    }
    newExeName = slot.name;
    newExeSerial = slot.serial;
    // A name that the system cannot even ask about (one too long) could never be the new
    // file's: then, as when the folder cannot be written, no file is made.
    const IoStatus made =
        slot.nameError ? IoStatus::fromErrno(slot.nameError) : newExeFile.create(exeName);
    if (!newExeFile.isOpen()) {
        report(msg::kCopyFailed);
        failOnNewFile(JobOutcome::Fault::cannotOpen, made);
        return false;
    }
    const IoStatus status = copyFileData(exeFile, newExeFile.stream());
    if (!status.ok()) {
        report(msg::kCopyError, exeName.c_str(), newExeName.c_str(), status.reason().c_str());
        report(msg::kCopyFailed);
        failOnNewFile(JobOutcome::Fault::ioError, status);
        // An incomplete copy is of no use to anyone and may hold much of a full disk.
        newExeFile.discard();
        return false;
    }
    return true;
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
                outcome_.newFile = name;
                return true;
            case fileSystem::Naming::failed:
                report(msg::kSaveError, name.c_str(), status.reason().c_str());
                failOnNewFile(JobOutcome::Fault::ioError, status);
                return false;
            case fileSystem::Naming::taken:
                break;
        }
        const NewExeSlot next = findNewExeSlot(exeName.c_str(), serial + 1);
        name = next.name;
        serial = next.serial;
        if (name.empty()) {
            report(msg::kNoFreeName);
            outcome_ = JobOutcome::stoppedAt(JobOutcome::Step::newFile);
            return false;
        }
    }
}
