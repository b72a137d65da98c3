#pragma once

#include <cstdio>
#include <string>

#include "files/file_system.h"
#include "files/io_status.h"

// A new file while it is made, in the folder of the file that it is made beside: no person and
// no search for a free name can take it for a result until publish() names it, in one step
// that never replaces a file, or replace() puts it in another's place. A file that is neither
// is removed again, so that a command that fails or stops leaves nothing half made under a
// name that looks like a result.
//
// Where the system cannot make a file without a name, its temporary name is the other file's
// name and ".unfinished-XXXXXX.tmp" (six random letters or digits), the other file's name cut
// short where the whole would pass 255 bytes, the most that common file systems take; creating
// one first removes such files that earlier commands left behind, unless one still holds them.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile() { discard(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Makes the file, empty, in the folder of `besidePath`. On failure nothing is open.
    IoStatus create(const std::string& besidePath);
    // The same for a file that is to take the place of the file at `path` (replace()). Where
    // `path` is a symbolic link, the file is made for the one that it leads to, in that file's
    // folder, so that the link stays a link; links that the system will not follow (a loop)
    // fail the call.
    IoStatus createToReplace(const std::string& path);
    bool isOpen() const { return stream_ != nullptr; }
    // For reading and writing while it is made.
    std::FILE* stream() const { return stream_; }

    // Puts the data on stable storage, gives the file `name`, closes it and puts the folder's
    // new name on stable storage, in that order. `taken`: something has that name; the file
    // stays open for another name. `failed`: `status` tells why; the name, if it was given,
    // is taken away again and the file is removed.
    fileSystem::Naming publish(const std::string& name, IoStatus& status);

    // Puts the data on stable storage, gives the file the mode of the file it replaces, closes
    // it and gives it that file's name, in one step, in place of that file if there is one; then
    // puts the folder's names on stable storage. On a failure before the name is given, that
    // file stays exactly as it was and the new file is removed. For a file made by
    // createToReplace().
    IoStatus replace();

    // Closes and removes a file that was not published. Does nothing once it is.
    void discard();

    // Whether `name` (without a folder) is the temporary name of an unfinished file made
    // beside the file named `besideName` (without a folder either).
    static bool isUnfinishedName(const std::string& name, const std::string& besideName);

private:
    IoStatus make(const std::string& besidePath, bool named);

    std::FILE* stream_ = nullptr;
    std::string tempPath_;   // empty while the file has no name
    std::string replacing_;  // the file that replace() replaces
    // One wait for another program's hold for all the calls on this file: a hold that outlasts
    // it fails the command once, not once for each call that the hold refuses.
    HeldFileWait wait_;
};
