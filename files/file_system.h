#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "files/held_file_wait.h"
#include "files/io_status.h"

// Creating a file out of sight and naming it, where systems differ (file_system_posix.cpp,
// file_system_windows.cpp). On Windows, the calls that take a `HeldFileWait` retry a sharing or
// lock violation, or access denied to an existing file, while the wait allows
// (files/held_file_wait.h); the calls on one new file share one wait.
namespace fileSystem {

// Creates an empty read-write file in the folder of `besidePath` that no search for a free
// name finds: without a name where the system can (`tempPath` empty), else under a name from
// `unfinishedPath` (a new one per try), held so that no removeUnfinished() removes it while
// open. With `named`, it always has a temporary name, so it can be closed before replaceName.
IoStatus createStaged(const std::string& besidePath,
                      const std::function<std::string()>& unfinishedPath, std::FILE*& stream,
                      std::string& tempPath, HeldFileWait& wait, bool named = false);

enum class Naming { named, taken, failed };

// Names the staged file `name` atomically, never replacing anything. Returns `taken` if
// something has that name already, even a file that another program holds, at once; on other
// failures `status` says why.
Naming giveName(std::FILE* stream, const std::string& tempPath, const std::string& name,
                IoStatus& status, HeldFileWait& wait);

// Renames the closed file at `tempPath` to `name` atomically, replacing any file of that name.
// On failure `name` is unchanged.
IoStatus replaceName(const std::string& tempPath, const std::string& name, HeldFileWait& wait);

// Sets `target` to the file that writing `path` in place writes: `path` itself when it is no
// symbolic link, else where its links lead, the last of which may lead to nothing yet. Fails
// as opening `path` would fail to follow them (a loop of links: ELOOP).
IoStatus linkTarget(const std::string& path, std::string& target);

// Gives the file of `stream` the mode of the file at `path`, which it is to replace, setuid,
// setgid and sticky bits included. Nothing to do when there is none, or where files have no
// such mode (Windows).
IoStatus keepPermissions(std::FILE* stream, const std::string& path);

// Flushes the stream and has the system put the file's data on stable storage.
IoStatus syncFile(std::FILE* stream);

// Puts the folder of `path`, with the name just given, on stable storage. Does nothing where
// naming already writes through.
IoStatus syncFolderOf(const std::string& path);

IoStatus removeFile(const std::string& path, HeldFileWait& wait);

// Returns `path` made absolute against the working folder, without "." and "..", or `path`
// itself if that fails. For showing where a file was looked for.
std::string absolutePath(const std::string& path);

// True if both paths name the same file, through links, other spellings and letter case
// where the system ignores it. False if either names nothing.
bool sameFile(const std::string& a, const std::string& b);

// Removes the files in the folder of `besidePath` that `isUnfinished` accepts and that no
// process holds any longer: those a crashed job left behind.
void removeUnfinished(const std::string& besidePath,
                      const std::function<bool(const std::string& name)>& isUnfinished);

}  // namespace fileSystem
