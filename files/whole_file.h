#pragma once

#include <cstddef>
#include <memory>

#include "files/io_status.h"

// A file read whole, a block at a time, through the fault hook: its bytes up to the end, or up
// to a read error, which `status` keeps. Bytes before a read error are good data, but never
// the whole file.
struct WholeFile {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    IoStatus status;
};

// Opens `path` and reads all of it. Returns false, with `status` saying why, if it cannot be
// opened or is no file (a folder, a device). Returns true once opened, even if a read then
// fails.
bool readWholeFile(const char* path, WholeFile& file);
