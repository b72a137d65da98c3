#pragma once

#include <cstdint>
#include <cstdio>

// The few file operations whose portable forms differ between Windows and POSIX.
// All streams are binary: bytes pass unchanged on every platform.

// Opens an existing file for reading. Null when it is missing, unreadable or a folder
// (a folder is not a readable file on any platform).
std::FILE* openForReading(const char* path);

// Opens an existing file for reading and writing, without truncating it.
std::FILE* openForUpdate(const char* path);

// Creates a new file for writing; null if anything already has that name, so an
// existing file is never truncated.
std::FILE* createExclusive(const char* path);

// Seeks to an absolute byte offset, beyond 2 GiB too. 0 on success, like fseek.
int seekFile(std::FILE* file, std::uint64_t offset);

// Reads `size` bytes at `offset`; the number read, fewer at the end of the file or on an error.
std::size_t readAt(std::FILE* file, std::uint64_t offset, void* into, std::size_t size);

// Writes `size` bytes at `offset`; false on any error. Nothing stays buffered in the stream.
bool writeAt(std::FILE* file, std::uint64_t offset, const void* from, std::size_t size);

// The size of an open file in bytes. False when the system cannot tell.
bool fileSize(std::FILE* file, std::uint64_t& size);
