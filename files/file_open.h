#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "files/io_status.h"

// The few file operations whose portable forms differ between Windows and POSIX. All streams
// are binary. Paths are UTF-8; on Windows they go through the wide API (files/windows_path.h).

// Opens an existing file on disk for reading. Returns null if it is missing or unreadable, or
// if what has the name is no file (a folder, a device such as COM1, a FIFO); such a name is
// refused at once, without a read or a wait.
std::FILE* openForReading(const char* path);
// Same; on failure `status` holds the reason: the system's, or "is a folder" or "is not a
// file". notThere() tells a missing file from anything that has the name.
std::FILE* openForReading(const char* path, IoStatus& status);

// Returns 0 if nothing has the name `path`, EEXIST if anything does (a file, a folder, a
// dangling link, an unreadable entry), else the errno that kept the system from telling.
int newNameError(const char* path);

// Returns 0 if `folder` takes new files, else the errno that says why not: EACCES or EPERM if
// this user may not add files, EROFS on a read-only file system, ENOENT if there is no such
// folder. It tries names of its own, so names already taken do not count. Leaves nothing
// behind.
int folderNewFileError(const std::string& folder);

// Reads up to `size` bytes at `offset` and sets `got` to the number read, fewer than `size`
// only at the end of the file. A read error returns the system's reason, never a short read;
// `got` then counts the bytes before it.
IoStatus readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size,
                std::size_t& got);

// Writes `size` bytes at `offset`, bypassing the stream's buffer.
IoStatus writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size);

// Sets `size` to an open file's size in bytes. Returns false if the system cannot tell.
bool fileSize(std::FILE* file, std::uint64_t& size);
