#pragma once

#include <string>

#include "files/text_stream.h"
#include "job/target_file.h"

// The three files of a job as its checks read them: the target, the patch file and the custom
// offsets file, each opened and read once for all the checks that follow.
class JobFiles {
public:
    JobFiles(const char* exeName, const char* patchFilePath, const char* offsetsPath);
    JobFiles(const JobFiles&) = delete;
    JobFiles& operator=(const JobFiles&) = delete;

    const TargetFile& target() const { return target_; }
    // Null when the file could not be opened.
    TextStream* patchFile() { return patchOpened_ ? &patchFile_ : nullptr; }
    // Opened or not: readCustomOffsets says so in the job's words.
    TextStream& offsetsFile() { return offsetsFile_; }

    // What keeps anything from being said of the target: a file that is there but could not be
    // opened, or a read that failed, as "Error reading <file>: <reason>". Empty when there is
    // none; a file that is not there at all is for the job's own message to tell.
    std::string readError() const;

    // Why no check can start: readError(), or else the target or the patch file not there, in
    // the job's words. Empty when the checks can run.
    std::string failureBeforeChecks() const;

private:
    TargetFile target_;
    TextStream patchFile_;
    TextStream offsetsFile_;
    bool patchOpened_;
};

// "Error reading <file>: <reason>".
std::string readErrorText(const std::string& file, const IoStatus& status);
