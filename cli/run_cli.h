#pragma once

#include <ostream>

// The exit statuses of kesmora-patch.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitJobFailed = 1,  // any message that the dialog would show as a failure
    kExitUsage = 2,
    kExitAlreadyPatched = 3,
};

// Runs the whole command line in the language that --language or the system asks for: parses
// the arguments (argv[0] is the program), checks the job against the target, then runs it
// unless the check fails or this is a dry run. Writes success, notes and listings to `out`,
// failures to `err`, with control characters escaped. Returns the exit status.
int runCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err);
