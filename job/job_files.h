#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/job_outcome.h"
#include "files/text_stream.h"
#include "job/parsed_sections.h"
#include "job/target_file.h"

// The three files of a job: the target, the patch file and the custom offsets file, each
// opened and read once, when a step first asks for it. What follows a job reads what it read.
class JobFiles {
public:
    // Opens nothing; the paths, and `kept` (sections parsed by an earlier object of the same
    // files), must outlive the object.
    JobFiles(const char* exeName, const char* patchFilePath, const char* offsetsPath,
             ParsedSections* kept = nullptr);
    JobFiles(const JobFiles&) = delete;
    JobFiles& operator=(const JobFiles&) = delete;

    // Opened or not: readable() and status() tell.
    TargetFile& target();
    // Opened or not: isOpen() and readStatus() tell.
    TextStream& patchFile();
    TextStream& offsetsFile();
    // The patch file's sections, each parsed once.
    ParsedSections& sections() { return kept_ ? *kept_ : sections_; }

    // The first file (target, patch file, custom offsets) that is there but could not be opened,
    // or failed to read, as its step's outcome; it overrules any answer drawn from the bytes.
    // Files not there, or not asked for yet, do not count.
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
    ParsedSections sections_;
    ParsedSections* kept_;
};

// The job's message for the file of `outcome` that could not be opened ("Kesmora.exe not
// found."); empty for a step without a file.
std::string fileNotOpenedLine(const JobOutcome& outcome);

// The file that failed in `outcome`: fileNotOpenedLine for one not opened, then, for one that is
// there, fileFailureReason.
std::vector<std::string> fileFailureLines(const JobOutcome& outcome);
// The same lines joined by `separator`.
std::string fileFailureText(const JobOutcome& outcome, const char* separator);

// The reason alone, "Error reading <file>: <reason>"; empty unless the file is there.
std::string fileFailureReason(const JobOutcome& outcome);
