#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// How a program ended, and what it printed.
struct ProgramRun {
    bool exited = false;  // false: ended by a signal
    int status = -1;
    int signal = 0;
    std::string out;
    std::string err;
};

// Runs `argv` (argv[0] a path) in `folder` and waits for it.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& folder);

// Starts `body` in a forked child, in `folder`, with its output thrown away; the child's exit
// status is the body's result.
pid_t startChild(const std::string& folder, const std::function<int()>& body);

// Waits for a child; false when a signal ended it, with the signal in `signal`.
bool waitForChild(pid_t child, int& status, int& signal);

}  // namespace testing_support
