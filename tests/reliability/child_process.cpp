/*
 * Forks children that run either another program or a function of this process, and turns their
 * wait status into an exit code or a signal. Both kinds of child change folder before they
 * redirect descriptors 1 and 2. A child that fails in this setup exits with 126 and one whose
 * execv fails with 127, which the parent sees as ordinary exit statuses.
 */
#include "child_process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "support/test_files.h"

namespace testing_support {

namespace {

void redirect(int fd, const std::string& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0 || dup2(file, fd) < 0) std::_Exit(126);
    ::close(file);
}

}  // namespace

bool waitForChild(pid_t child, int& status, int& signal) {
    int raw = 0;
    while (waitpid(child, &raw, 0) < 0) {
        // An interrupted wait has not reaped the child, so it is repeated.
        if (errno != EINTR) throw std::runtime_error("waitpid failed");
    }
    // A child ended by SIGKILL gives status -1, signal 9 and false.
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    return WIFEXITED(raw);
}

ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& folder) {
    TempDir outputs;
    const std::string out = outputs.file("out"), err = outputs.file("err");
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) std::_Exit(126);
        redirect(1, out);
        redirect(2, err);
        std::vector<char*> args;
        for (const std::string& arg : argv)
            args.push_back(const_cast<char*>(arg.c_str()));
        // execv finds the end of the arguments by this null.
        args.push_back(nullptr);
        execv(args[0], args.data());
        std::_Exit(127);
    }
    ProgramRun run;
    run.exited = waitForChild(child, run.status, run.signal);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

pid_t startChild(const std::string& folder, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error("fork failed");
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) std::_Exit(126);
        redirect(1, "/dev/null");
        redirect(2, "/dev/null");
        // Only the low eight bits reach the waiter: a result of 256 reads as 0.
        std::_Exit(body());
    }
    return child;
}

}  // namespace testing_support
