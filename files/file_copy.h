#pragma once

#include <cstdio>

#include "files/io_status.h"

// Copies the rest of `from` into `to`, byte for byte, and leaves nothing buffered in `to`.
// Both streams must be fresh: nothing read from or written to them through the stream yet.
// Fails with the system's reason on any read or write error (a full disk, say); `to` may then
// hold part of the data.
IoStatus copyFileData(std::FILE* from, std::FILE* to);
