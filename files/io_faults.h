#pragma once

#include <functional>

// Every file operation in files/ passes here first, so tests can make a chosen call fail as a
// failing disk, a full disk or a vanished network share would. Nothing fails unless a hook is
// set.
enum class IoCall {
    open,         // opening an existing file or folder
    create,       // creating a file under a name
    openUnnamed,  // creating a file that has no name yet
    read,
    write,
    copy,   // the kernel's copy of a whole file
    sync,   // of a file or a folder
    close,  // of a file that was written
    name,   // giving a file its name (link, rename, move)
    chmod,  // giving a file the mode of the one it replaces
    remove,
};

// Sees every call before it is made. Returns an errno to fail it with (ENOSPC, EIO, ...), or
// 0 to let it happen. An empty hook fails nothing.
using IoFaultHook = std::function<int(IoCall)>;
void setIoFaultHook(IoFaultHook hook);

// Returns the errno the hook chose for this call, or 0.
int injectedFault(IoCall call);
