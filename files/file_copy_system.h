#pragma once

#include <cstdio>

#include "files/io_status.h"

// The system's own way to copy a file, where it has one, for files/file_copy.h: the kernel's
// copy on Linux, the browser's file laid over its source. One source file for each:
// file_copy_linux.cpp, file_copy_browser.cpp, file_copy_windows.cpp (none).
namespace fileCopySystem {

enum class Copy { done, failed, unsupported };

// Copies the rest of `from` into the fresh `to` as copyFileData promises: `done`; `failed`
// with `status` saying why; or `unsupported` when this file or this system has no such way,
// nothing having been copied, for the block copy to do it.
Copy copy(std::FILE* from, std::FILE* to, IoStatus& status);

}  // namespace fileCopySystem
