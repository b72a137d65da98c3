#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The system's side of files/file_open.h, one source file per system family:
// file_open_posix.cpp and file_open_windows.cpp. Every function sets errno on a failure.
namespace fileOpenSystem {

// Opens `path` with a C library mode; null on failure. A folder is refused as EISDIR.
std::FILE* openStream(const char* path, const char* mode);

// Whether anything at all has the name `path` (a file, a folder, a link to nothing, one that
// cannot be read): EEXIST if so, 0 if nothing has it, else the errno value that kept the
// system from telling.
int nameError(const char* path);

// Whether the folder takes a new file now: 0, or the errno value why not. It leaves nothing
// behind, and never makes a file under a name that anyone might look for.
int folderError(const std::string& folder);

// `size` bytes at `offset`, as files/file_open.h's readAt and writeAt promise, without the
// fault hook.
int readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size, std::size_t& got);
int writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size);

bool fileSize(std::FILE* file, std::uint64_t& size);

}  // namespace fileOpenSystem
