#pragma once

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

private:
    bool failed_ = false;
    std::string reason_;
};
