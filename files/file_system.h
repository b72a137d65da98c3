#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "files/held_file_wait.h"
#include "files/io_status.h"

// What differs between systems in making a file out of sight and naming it. One source file
// per system family implements it: file_system_posix.cpp, file_system_windows.cpp.
//
// On Windows, creating, naming and removing the new or unfinished file wait out a
// moment's hold by another program (a virus scanner, say: files/held_file_wait.h) before they
// fail: tries while Windows answers with a sharing or lock violation, or denies access to a
// file that is there, for as long as the `HeldFileWait` given allows. The calls on one new file
// share one wait, so that a hold that outlasts it fails after about two seconds in all.
// Any other failure is reported at once.
namespace fileSystem {

// Makes an empty file for reading and writing in the folder of `besidePath`, where no search for
// a free name can find it. Where the system can, the file has no name at all (`tempPath`
// empty); otherwise `tempPath` is `unfinishedPath` (which gets a new random part for each try),
// and the file is held so that no other process's removeUnfinished() removes it while it is
// open.
// With `named`, the file always has its temporary name, so that it can be closed before it
// takes another's place (replaceName).
IoStatus createStaged(const std::string& besidePath,
                      const std::function<std::string()>& unfinishedPath, std::FILE*& stream,
                      std::string& tempPath, HeldFileWait& wait, bool named = false);

enum class Naming { named, taken, failed };

// Gives the staged file `name` in one step that never replaces anything: `taken` when
// something has that name already. On a failure `status` tells why.
Naming giveName(std::FILE* stream, const std::string& tempPath, const std::string& name,
                IoStatus& status, HeldFileWait& wait);

// Gives the closed file at `tempPath` the name `name` in one step, in place of any file of that
// name; on a failure `name` is as it was.
IoStatus replaceName(const std::string& tempPath, const std::string& name, HeldFileWait& wait);

// Sets `target` to the file that writing `path` in place writes: `path` itself when it is no
// symbolic link, else where its links lead, the last of which may lead to nothing yet. Fails
// as opening `path` would fail to follow them (a loop of links: ELOOP).
IoStatus linkTarget(const std::string& path, std::string& target);

// Gives the file of `stream` the mode of the file at `path`, which it is to replace, setuid,
// setgid and sticky bits included. Nothing to do when there is none, or where files have no
// such mode (Windows).
IoStatus keepPermissions(std::FILE* stream, const std::string& path);

// Writes out what the stream buffers and has the system put the file's data on stable storage.
IoStatus syncFile(std::FILE* stream);

// Puts the folder's list of names, holding the one just given, on stable storage. Nothing to
// do where the naming writes through already.
IoStatus syncFolderOf(const std::string& path);

IoStatus removeFile(const std::string& path, HeldFileWait& wait);

// `path` made absolute as the system resolves it, against the working folder, with "." and ".."
// taken out; `path` itself when that cannot be told. For showing where a file was looked for.
std::string absolutePath(const std::string& path);

// Whether the two paths name one and the same file, through links, other spellings and
// letter case where the system ignores it. False when either names nothing.
bool sameFile(const std::string& a, const std::string& b);

// Removes the files in the folder of `besidePath` whose names `isUnfinished` accepts and that no
// process holds any longer (those that a crashed one left behind).
void removeUnfinished(const std::string& besidePath,
                      const std::function<bool(const std::string& name)>& isUnfinished);

}  // namespace fileSystem
