#pragma once

#include <cstdio>

#include "files/io_status.h"

// Copies all of `from`, from its start (or, for a stream that cannot seek, the rest of it),
// into `to`, byte for byte, and leaves nothing buffered in `to`. `to` must be fresh: nothing
// written to it yet. `from` may have been read at any offset before (readAt).
// Fails with the system's reason on any read or write error (a full disk, say); `to` may then
// hold part of the data.
IoStatus copyFileData(std::FILE* from, std::FILE* to);
