/*
 * Opens a job's three files in the constructor and words what went wrong with them. readError
 * takes the first failure in the order target, patch file, offsets file, and failureBeforeChecks
 * asks it before it reports an absent file.
 */
#include "job/job_files.h"

#include "engine/messages.h"
#include "engine/report.h"

// patchFile_ is declared before patchOpened_, so it is constructed by the time its open runs here.
JobFiles::JobFiles(const char* exeName, const char* patchFilePath, const char* offsetsPath)
    : target_(exeName), patchOpened_(patchFile_.open(patchFilePath)) {
    offsetsFile_.open(offsetsPath);
}

std::string readErrorText(const std::string& file, const IoStatus& status) {
    return formatText(msg::kReadError, file.c_str(), status.reason().c_str());
}

std::string JobFiles::readError() const {
    // An unreadable target counts as a read error unless it is simply not there.
    if (target_.readable() ? !target_.status().ok() : !target_.status().notThere()) {
        return readErrorText(target_.path(), target_.status());
    }
    for (const TextStream* file : {&patchFile_, &offsetsFile_}) {
        const IoStatus& status = file->readStatus();
        if (!status.ok() && !status.notThere()) return readErrorText(file->path(), status);
    }
    return std::string();
}

std::string JobFiles::failureBeforeChecks() const {
    const std::string readFailure = readError();
    if (!readFailure.empty()) return readFailure;
    if (!target_.readable()) return formatText(msg::kTargetNotFound, target_.path().c_str());
    if (!patchOpened_) return formatText(msg::kPatchFileNotFound, patchFile_.path().c_str());
    return std::string();
}
