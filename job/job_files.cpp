#include "job/job_files.h"

#include "engine/messages.h"
#include "engine/report.h"

JobFiles::JobFiles(const char* exeName, const char* patchFilePath, const char* offsetsPath)
    : target_(exeName),
      patchOpened_(patchFile_.open(patchFilePath)),
      offsetsOpened_(offsetsFile_.open(offsetsPath)) {}

std::string readErrorText(const std::string& file, const IoStatus& status) {
    return formatText(msg::kReadError, file.c_str(), status.reason().c_str());
}

std::string JobFiles::readError() const {
    if (target_.readable() ? !target_.status().ok() : !target_.status().notThere()) {
        return readErrorText(target_.path(), target_.status());
    }
    for (const TextStream* file : {&patchFile_, &offsetsFile_}) {
        const IoStatus& status = file->readStatus();
        if (!status.ok() && !status.notThere()) return readErrorText(file->path(), status);
    }
    return std::string();
}
