/*
 * Opens the files of a job on first use, keeps one object for each, and turns their failures into
 * outcomes and message lines. readFailure looks only at files already asked for, so it belongs
 * after the reading, while failureBeforeChecks first asks for all three. The free functions at the
 * end put an outcome into words, fileFailureText joining what fileFailureLines collects.
 */
#include "job/job_files.h"

#include "engine/messages.h"
#include "engine/report.h"
#include "job/job_messages.h"
#include "lang/translation.h"

namespace {

// The outcome of `step` whose file `stream` failed to open or to read, if it did.
std::optional<JobOutcome> streamFailure(JobOutcome::Step step,
                                        const std::optional<TextStream>& stream) {
    // A file that was never asked for has not failed.
    if (!stream || stream->readStatus().ok()) return std::nullopt;
    // A file that is not there is no failure at this point: the custom offsets are optional, and
    // failureBeforeChecks reports a missing patch file itself.
    if (!stream->isOpen() && stream->readStatus().notThere()) return std::nullopt;
    return JobOutcome::fileFailed(step, stream->path(), stream->readStatus(), stream->isOpen());
}

}  // namespace

JobFiles::JobFiles(const char* exeName, const char* patchFilePath, const char* offsetsPath,
                   ParsedSections* kept)
    : exeName_(exeName), patchFilePath_(patchFilePath), offsetsPath_(offsetsPath), kept_(kept) {}

TargetFile& JobFiles::target() {
    // Made once and never replaced, so references handed out earlier stay valid as long as this
    // object does.
    if (!target_) target_.emplace(exeName_);
    return *target_;
}

TextStream& JobFiles::patchFile() {
    if (!patchFile_) {
        patchFile_.emplace().open(patchFilePath_);
        // Done only when the stream is first opened; `kept_` may be null, and then nothing is
        // kept.
        if (kept_) kept_->keepFor(*patchFile_);
    }
    return *patchFile_;
}

TextStream& JobFiles::offsetsFile() {
    if (!offsetsFile_) offsetsFile_.emplace().open(offsetsPath_);
    return *offsetsFile_;
}

std::optional<JobOutcome> JobFiles::readFailure() const {
    // A target that is merely absent is passed over, as with the streams. The files are looked at
    // in the order target, patch file, custom offsets, and the first failure is the one returned.
    if (target_ && !target_->status().ok() &&
        (target_->readable() || !target_->status().notThere())) {
        return JobOutcome::fileFailed(JobOutcome::Step::target, target_->path(), target_->status(),
                                      target_->readable());
    }
    if (auto failure = streamFailure(JobOutcome::Step::patchFile, patchFile_)) return failure;
    return streamFailure(JobOutcome::Step::customOffsets, offsetsFile_);
}

std::optional<JobOutcome> JobFiles::failureBeforeChecks() {
    const TargetFile& exe = target();
    const TextStream& patches = patchFile();
    // Called only to open the file, so that readFailure can see a failure of it.
    offsetsFile();
    if (auto failure = readFailure()) return failure;
    // What readFailure lets through unopened is a file that is not there. That stops the job for
    // the target and the patch file, but not for the custom offsets.
    if (!exe.readable()) {
        return JobOutcome::fileFailed(JobOutcome::Step::target, exe.path(), exe.status(), false);
    }
    if (!patches.isOpen()) {
        return JobOutcome::fileFailed(JobOutcome::Step::patchFile, patches.path(),
                                      patches.readStatus(), false);
    }
    return std::nullopt;
}

std::string fileFailureReason(const JobOutcome& outcome) {
    if (outcome.fault != JobOutcome::Fault::cannotOpen &&
        outcome.fault != JobOutcome::Fault::ioError) {
        return std::string();
    }
    // The system's reasons come in its own words; the few of files/'s own are translated.
    return formatText(msg::kReadError, outcome.file.c_str(),
                      translated(outcome.status.reason().c_str()));
}

std::string fileNotOpenedLine(const JobOutcome& outcome) {
    const char* file = outcome.file.c_str();
    switch (outcome.step) {
        case JobOutcome::Step::target:
            return formatText(msg::kTargetNotFound, file);
        case JobOutcome::Step::patchFile:
            return formatText(msg::kPatchFileNotFound, file);
        case JobOutcome::Step::customOffsets:
            return formatText(msg::kNoOffsetFile, file);
        // Other steps have no such line; fileFailureLines leaves the empty string out.
        default:
            return std::string();
    }
}

// For the target, a cannotOpen fault gives two lines, not found and then the system's reason;
// notThere gives the first alone and ioError the second alone.
std::vector<std::string> fileFailureLines(const JobOutcome& outcome) {
    std::vector<std::string> lines;
    if (outcome.fault == JobOutcome::Fault::notThere ||
        outcome.fault == JobOutcome::Fault::cannotOpen) {
        const std::string line = fileNotOpenedLine(outcome);
        if (!line.empty()) lines.push_back(line);
    }
    const std::string reason = fileFailureReason(outcome);
    if (!reason.empty()) lines.push_back(reason);
    return lines;
}

std::string fileFailureText(const JobOutcome& outcome, const char* separator) {
    std::string text;
    // The separator goes between lines only, so a single line comes out without one and no lines
    // give an empty text.
    for (const std::string& line : fileFailureLines(outcome))
        text += (text.empty() ? "" : separator) + line;
    return text;
}
