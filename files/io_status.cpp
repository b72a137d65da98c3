/*
 * Builds a failure from errno, keeping the number for notThere().
 */
#include "files/io_status.h"

#include <cstring>

IoStatus IoStatus::fromErrno(int code) {
    IoStatus status = failure(std::strerror(code));
    status.code_ = code;
    return status;
}
