#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "job/job_files.h"

// What the command line adds after the job's own messages when the job failed and some of its
// three files (the target, the patch file, the custom offsets file) are not there: for each,
// where it was looked for, the full folder, and then how to point the command line elsewhere.
// A file that is there but cannot be opened is not one of them. Empty when all three are
// there. The files are `files`, the job's own: only those that the job never asked for are
// opened here.
std::vector<std::string> missingFileHints(const CliOptions& options, JobFiles& files);
