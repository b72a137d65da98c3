#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The system's side of files/file_open.h, in file_open_posix.cpp and file_open_windows.cpp.
// Every function sets errno on failure.
namespace fileOpenSystem {

// What openRegular found in place of a file: nothing amiss, a folder, or anything else that is
// not a file on disk (a device such as COM1, a FIFO, a socket).
enum class NotAFile { no, folder, other };

// Opens the regular file `path` for binary reading, without waiting on anything that is not
// one. Returns null on failure: `found` says what is there when that is no file, otherwise
// errno says why.
std::FILE* openRegular(const char* path, NotAFile& found);

// Returns EEXIST if anything has the name `path` (a file, a folder, a dangling link, an
// unreadable entry), 0 if nothing does, else the errno that kept the system from telling.
int nameError(const char* path);

// Returns 0 if the folder takes a new file now, else the errno why not. Leaves nothing behind
// and never creates a file under a name that anyone might look for.
int folderError(const std::string& folder);

// readAt and writeAt as files/file_open.h promises them, without the fault hook. Return 0 or
// an errno.
int readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size, std::size_t& got);
int writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size);

bool fileSize(std::FILE* file, std::uint64_t& size);

}  // namespace fileOpenSystem
