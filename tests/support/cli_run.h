#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace testing_support {

// One run of the command line, in this process, with what it printed.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Runs kesmora-patch with `args` (without the program name) in the working folder.
CliRun runKesmoraPatch(const std::vector<std::string>& args);

// Reads kesmora-patch's arguments (`args` without the program name) as it does.
bool parseKesmoraPatchArgs(const std::vector<std::string>& args, CliOptions& options,
                           std::string& error);

// A run of kesmora-patch with everything that it should print, and its exit status.
struct ExpectedRun {
    std::vector<std::string> args;
    std::string out;
    std::string err;
    int status;
};

// Runs each in the working folder and checks what it gives.
void expectRuns(const std::vector<ExpectedRun>& runs);

}  // namespace testing_support
