#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "job/job_files.h"

// What the command line adds after a failed job's messages for those of its three files that
// are not there: where each was looked for, then how to point the command line elsewhere. A
// file that is there but cannot be opened does not count. Empty when none is missing. Opens
// only the files of `files` that the job never asked for.
std::vector<std::string> missingFileHints(const CliOptions& options, JobFiles& files);
