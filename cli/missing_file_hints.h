#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"

// What the command line adds after the job's own messages when the job failed and some of its
// three files (the target, the patch file, the custom offsets file) cannot be opened: for each
// that is not there, where it was looked for, the full folder, and then how to point the
// command line elsewhere; for one that is there but cannot be opened, the system's reason.
// Empty when all three can be opened.
std::vector<std::string> missingFileHints(const CliOptions& options);
