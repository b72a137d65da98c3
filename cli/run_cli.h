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
// target's bytes, then runs it unless it would fail or this is a dry run. Writes success,
// notes and listings to `out`, failures to `err`, each control character as an escape.
// Returns the exit status.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
