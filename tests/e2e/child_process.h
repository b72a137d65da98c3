#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The command line that starts `program` (a Windows path) with `arguments` (UTF-8), each in
// quotes.
std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& arguments);

// All that can be read from a pipe, until its writers have closed it.
std::string readToEnd(HANDLE pipe);

// A program that has ended: its exit status and what it wrote.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// A Windows program run as a child process in a folder, its standard output and error through
// pipes. Its standard input is this process's.
class ChildProcess {
public:
    // `program` and `folder` are Windows paths, the arguments UTF-8.
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                 const std::string& folder);
    // Ends the program if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    // One line of its standard output, without the line end, as soon as it is written; empty
    // once the output has ended.
    std::string readLine();
    // Waits for it to end: its exit status, or -1 when it runs longer than `milliseconds`.
    int wait(DWORD milliseconds = INFINITE);
    // Ends it now, if it still runs, and waits until it has ended.
    void stop();
    // What it wrote that has not been read, once it has ended. Until then it must not write
    // more than a pipe holds (a few kilobytes) to either: finish() has no such limit.
    std::string restOfOutput();
    std::string errors();
    // Reads both its outputs to their ends at once, so that neither pipe can fill and stall it,
    // and waits for it to end. A status of -1 when it did not start.
    ProgramRun finish();

private:
    PROCESS_INFORMATION process_{};
    HANDLE out_ = nullptr;
    HANDLE err_ = nullptr;
};

// `program` run in `folder` to its end, as finish() gives it; when it cannot be started, a
// status of -1 and a note that says so in `err`.
ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder);
