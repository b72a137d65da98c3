#include "files/io_status.h"

#include <cstring>

IoStatus IoStatus::fromErrno(int code) {
    return failure(std::strerror(code));
}
