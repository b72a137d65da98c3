#pragma once

#include <cerrno>
#include <string>
#include <utility>

// The outcome of one file operation: ok, or failed with the system's reason in words ("No
// space left on device"), to be shown after the file's name.
class IoStatus {
public:
    IoStatus() = default;

    static IoStatus failure(std::string reason) {
        IoStatus status;
        status.failed_ = true;
        status.reason_ = std::move(reason);
        return status;
    }
    static IoStatus fromErrno(int code);

    bool ok() const { return !failed_; }
    const std::string& reason() const { return reason_; }
    // True if nothing has the file's name, as opposed to a failing disk, or a file or
    // anything else that has the name but cannot be used.
    bool notThere() const { return code_ == ENOENT || code_ == ENOTDIR; }

private:
    bool failed_ = false;
    int code_ = 0;
    std::string reason_;
};
