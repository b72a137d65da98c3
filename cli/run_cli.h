#pragma once

#include <ostream>

// The exit statuses of kesmora-patch.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitJobFailed = 1,  // any message that the dialog would show as a failure
    kExitUsage = 2,
    kExitAlreadyPatched = 3,
};

// The whole command line: reads the arguments (argv[0] is the program), checks the job on the
// target's bytes, then runs it unless it would fail or this is a dry run. What it has to say
// goes to `out` (success, notes, listings) and `err` (failures), with every control character
// shown as an escape (text/terminal_text.h), whatever file or name brought it in. Returns the
// exit status.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
