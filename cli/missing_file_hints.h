#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "job/job_files.h"

// Lines to print after a failed job for each of its three files that does not exist: where it
// was looked for, then how to point the command line elsewhere. A file that exists but cannot
// be opened does not count. Returns empty if none is missing. Opens only the files of `files`
// that the job never asked for.
std::vector<std::string> missingFileHints(const CliOptions& options, JobFiles& files);
