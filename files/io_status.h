#pragma once

#include <cerrno>
#include <string>
#include <utility>

// The outcome of one file operation: done, or failed with the system's reason in words
// ("No space left on device"), ready to be shown after the name of the file.
class IoStatus {
public:
    IoStatus() = default;

    static IoStatus failure(std::string reason) {
        IoStatus status;
        status.failed_ = true;
        status.reason_ = std::move(reason);
        return status;
    }
    // From a C library error number (errno).
    static IoStatus fromErrno(int code);

    bool ok() const { return !failed_; }
    const std::string& reason() const { return reason_; }
    // The file is not there at all (or a folder stands where it should be): not a failure of
    // the disk or of a file that is there.
    bool notThere() const { return code_ == ENOENT || code_ == ENOTDIR || code_ == EISDIR; }

private:
    bool failed_ = false;
    int code_ = 0;
    std::string reason_;
};
