#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/job_outcome.h"
#include "files/text_stream.h"
#include "job/target_file.h"

// The three files of a job: the target, the patch file and the custom offsets file. Each is
// opened, and read, once: the first time a step asks for it. So a job that stops at a step
// never opens the files after it, and whatever follows the job (a check, the explanation of
// a failure, a hint) reads what the job read instead of opening the files again.
class JobFiles {
public:
    // Takes no memory and opens nothing; the paths must outlive the object.
    JobFiles(const char* exeName, const char* patchFilePath, const char* offsetsPath);
    JobFiles(const JobFiles&) = delete;
    JobFiles& operator=(const JobFiles&) = delete;

    // Opened or not: readable() and status() tell.
    TargetFile& target();
    // Opened or not: isOpen() and readStatus() tell.
    TextStream& patchFile();
    TextStream& offsetsFile();

    // The rule for every answer drawn from these files: a file that is there but could not be
    // opened, or whose read failed, overrules whatever was made of the bytes before; this is
    // the first such file (target, patch file, custom offsets), as the outcome of its step.
    // Nothing when there is none; a file that is not there is for the step's own message to
    // tell, and a file not asked for yet is not looked at.
    std::optional<JobOutcome> readFailure() const;

    // Why no section can be checked, once all three files are asked for: readFailure(), or
    // else the target or the patch file not there. Nothing when the checks can run.
    std::optional<JobOutcome> failureBeforeChecks();

private:
    const char* exeName_;
    const char* patchFilePath_;
    const char* offsetsPath_;
    std::optional<TargetFile> target_;
    std::optional<TextStream> patchFile_;
    std::optional<TextStream> offsetsFile_;
};

// A file that failed as `outcome` (JobOutcome::fileFailed) says, in the job's words: the job's
// own message for a file that could not be opened ("Kesmora.exe not found."), then, for a file
// that is there, the file and the system's reason ("Error reading Kesmora.exe: ...").
std::vector<std::string> fileFailureLines(const JobOutcome& outcome);

// The reason alone: "Error reading <file>: <reason>"; empty for a file that is not there.
std::string fileFailureReason(const JobOutcome& outcome);
