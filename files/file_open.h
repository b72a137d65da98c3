#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/io_status.h"

// The few file operations whose portable forms differ between Windows and POSIX.
// All streams are binary: bytes pass unchanged on every platform. Paths are UTF-8; on Windows
// they reach the system through the wide API (files/windows_path.h).

// Opens an existing file for reading. Null when it is missing, unreadable or a folder
// (a folder is not a readable file on any platform).
std::FILE* openForReading(const char* path);
// The same, with why it could not be opened in `status`: the system's reason, which tells a
// file that is not there (IoStatus::notThere) from one that is.
std::FILE* openForReading(const char* path, IoStatus& status);

// Whether a new file could be made under the name `path` as far as the name goes: 0 when
// nothing has it, EEXIST when anything does (a file, a folder, a link to nothing, one that
// cannot be read), else the errno value that kept the system from telling.
int newNameError(const char* path);

// Whether a new file could be created at `path` now: newNameError(), then whether its folder
// takes new files (folderNewFileError). Leaves nothing behind, even when the process is killed
// meanwhile, and makes no file under `path` or any other name that anyone looks for.
int newFileError(const char* path);

// Whether the folder `folder` takes new files at all: 0 if so, else the errno value that says
// why not (EACCES or EPERM where this user may not add files, EROFS on a read-only file
// system, ENOENT when there is no such folder). It tries names of its own, so a name that a
// folder or an unreadable file holds does not count. Leaves nothing behind.
int folderNewFileError(const std::string& folder);

// Reads up to `size` bytes at `offset` and sets `got` to the number read: fewer than `size`
// only where the file ends. A read error fails with the system's reason, never passes for the
// end of the file; `got` then tells what came before it.
IoStatus readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size,
                std::size_t& got);

// Writes `size` bytes at `offset`. Nothing stays buffered in the stream.
IoStatus writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size);

// The size of an open file in bytes. False when the system cannot tell.
bool fileSize(std::FILE* file, std::uint64_t& size);
