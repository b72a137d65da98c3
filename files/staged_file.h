#pragma once

#include <cstdio>
#include <string>

#include "files/file_system.h"
#include "files/io_status.h"

// The new executable while it is made: a file in the target's folder that no player and no
// search for a free "<exe>.NNN.exe" can take for a result, until publish() names it in one
// step that never replaces a file. A file that is not published is removed again, so a job
// that fails or stops leaves nothing half made under a name that looks like a result.
//
// Where the system cannot make a file without a name, its temporary name is
// "<exe>.unfinished-XXXXXX.tmp" (six random letters or digits); create() first removes such
// files that earlier jobs left behind, unless a job still holds them.
class StagedFile {
public:
    StagedFile() = default;
    ~StagedFile() { discard(); }
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;

    // Makes the file, empty, beside `exePath`. On failure nothing is open.
    IoStatus create(const std::string& exePath);
    // The same for a file that is to take the place of the file at `path` (replace()), with its
    // permissions: where `path` is a symbolic link, of the file that it leads to, in that
    // file's folder, so that the link stays a link.
    IoStatus createToReplace(const std::string& path);
    bool isOpen() const { return stream_ != nullptr; }
    // For reading and writing while it is made.
    std::FILE* stream() const { return stream_; }

    // Puts the data on stable storage, gives the file `name`, closes it and puts the folder's
    // new name on stable storage, in that order. `taken`: something has that name; the file
    // stays open for another name. `failed`: `status` tells why; the name, if it was given,
    // is taken away again and the file is removed.
    fileSystem::Naming publish(const std::string& name, IoStatus& status);

    // Puts the data on stable storage, closes the file and gives it the name of the file it
    // replaces, in one step, in place of that file if there is one; then puts the folder's
    // names on stable storage. On a failure before the name is given, that file stays exactly
    // as it was and the new file is removed. For a file made by createToReplace().
    IoStatus replace();

    // Closes and removes a file that was not published. Does nothing once it is.
    void discard();

    // Whether `name` (without a folder) is the temporary name of an unfinished file of
    // `exeFileName`.
    static bool isUnfinishedName(const std::string& name, const std::string& exeFileName);

private:
    IoStatus make(const std::string& exePath, bool named);

    std::FILE* stream_ = nullptr;
    std::string tempPath_;  // empty while the file has no name
    std::string replacing_;  // the file that replace() replaces
    // One wait for another program's hold for all the calls on this file: a hold that outlasts
    // it fails the job once, not once for each call that the hold refuses.
    HeldFileWait wait_;
};

// Closes a stream that was written to: a failure means its data may not all be in the file.
IoStatus closeWritten(std::FILE* stream);
