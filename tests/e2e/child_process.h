#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A Windows program run as a child process in a folder, its standard output and error through
// pipes (what it writes must fit in a pipe's buffer until it is read: a few kilobytes). Its
// standard input is this process's.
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
    // What it wrote that has not been read, once it has ended.
    std::string restOfOutput();
    std::string errors();

private:
    static std::string readAll(HANDLE pipe);

    PROCESS_INFORMATION process_{};
    HANDLE out_ = nullptr;
    HANDLE err_ = nullptr;
};

// A Unix path as Wine's drive Z: shows it.
std::string windowsPathOfUnix(const std::string& path);
