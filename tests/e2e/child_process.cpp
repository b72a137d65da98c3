/*
 * Starts a Windows program with its output and error going into two pipes, and collects what it
 * writes and its exit status. The constructor makes the pipes and starts the program; the reading
 * methods then consume the pipes, so each byte is delivered once. A failed start leaves process_
 * zeroed, which started() tests and the waiting and stopping rely on. runProgram() joins the steps
 * for callers who want only the result.
 */
#include "child_process.h"

#include <thread>

#include "patcher_driver.h"

namespace {

// A pipe whose write end the child inherits.
bool inheritedPipe(HANDLE& read, HANDLE& write) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    if (!CreatePipe(&read, &write, &inheritable, 0)) return false;
    // Both ends are created inheritable, so the read end has to be taken back, or the child would
    // hold a reader of its own pipe.
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    return true;
}

}  // namespace

std::wstring commandLineOf(const std::string& program, const std::vector<std::string>& arguments) {
    std::wstring line = L"\"" + wideOf(program) + L"\"";
    for (const std::string& argument : arguments)
        line += L" \"" + wideOf(argument) + L"\"";
    return line;
}

std::string readToEnd(HANDLE pipe) {
    std::string text;
    char block[4096];
    DWORD got = 0;
    // ReadFile fails once the last write end is closed and the pipe is empty, which ends the loop.
    while (ReadFile(pipe, block, sizeof block, &got, nullptr) && got > 0)
        text.append(block, got);
    return text;
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const std::string& folder) {
    HANDLE outWrite = nullptr;
    HANDLE errWrite = nullptr;
    if (!inheritedPipe(out_, outWrite) || !inheritedPipe(err_, errWrite)) return;
    std::wstring line = commandLineOf(program, arguments);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = outWrite;
    startup.hStdError = errWrite;
    // CreateProcessW may write into the command line, hence the modifiable buffer. Handles must be
    // inherited for the child to get the pipes.
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr,
                        wideOf(folder).c_str(), &startup, &process_)) {
        process_ = PROCESS_INFORMATION{};
    }
    // The child's ends only: the pipes end when the child does.
    CloseHandle(outWrite);
    CloseHandle(errWrite);
}

ChildProcess::~ChildProcess() {
    if (started()) {
        stop();
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
    }
    if (out_) CloseHandle(out_);
    if (err_) CloseHandle(err_);
}

void ChildProcess::stop() {
    // A wait of 0 only polls, so a program that has already ended keeps its own status.
    if (started() && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, 1);
        WaitForSingleObject(process_.hProcess, INFINITE);
    }
}

std::string ChildProcess::readLine() {
    std::string line;
    char c = 0;
    DWORD got = 0;
    // Read byte by byte so that nothing after the line end is taken: of "a\r\nb", "b" stays for
    // the next read.
    while (ReadFile(out_, &c, 1, &got, nullptr) && got == 1 && c != '\n') {
        if (c != '\r') line += c;
    }
    return line;
}

int ChildProcess::wait(DWORD milliseconds) {
    if (!started() || WaitForSingleObject(process_.hProcess, milliseconds) != WAIT_OBJECT_0) {
        return -1;
    }
    DWORD status = 0;
    GetExitCodeProcess(process_.hProcess, &status);
    return static_cast<int>(status);
}

std::string ChildProcess::restOfOutput() {
    return readToEnd(out_);
}

std::string ChildProcess::errors() {
    return readToEnd(err_);
}

ProgramRun ChildProcess::finish() {
    ProgramRun run;
    if (!started()) return run;
    std::thread errorReader([this, &run] { run.err = errors(); });
    run.out = restOfOutput();
    // The thread writes into run, so it must end before run is returned.
    errorReader.join();
    run.status = wait();
    return run;
}

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& folder) {
    ChildProcess child(program, arguments, folder);
    if (!child.started()) {
        ProgramRun run;
        run.err = "(could not start " + program + ")";
        return run;
    }
    return child.finish();
}
