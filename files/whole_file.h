#pragma once

#include <cstddef>
#include <memory>

#include "files/io_status.h"

// A file read whole, a block at a time, each read through the fault hook: its bytes up to its
// end, or up to a read error, which `status` keeps. What came before a read error is good
// data, but never the whole file: nothing after it is read.
struct WholeFile {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    IoStatus status;
};

// Opens `path` and reads all of it. False, with `status` saying why, when it cannot be opened
// or is a folder; true when it opened, whether or not a read then failed.
bool readWholeFile(const char* path, WholeFile& file);
