#pragma once

#include <cstdio>

#include "files/io_status.h"

// Copies all of `from`, from its start (for a stream that cannot seek, the rest of it), into
// the fresh `to`, and leaves nothing buffered in `to`. Fails with the system's reason on any
// read or write error; `to` may then hold part of the data. In the browser nothing is copied:
// `to` becomes `from` with its writes laid over it (file_copy_browser.cpp), so `from`'s file
// must keep its bytes while `to` is in use.
IoStatus copyFileData(std::FILE* from, std::FILE* to);
