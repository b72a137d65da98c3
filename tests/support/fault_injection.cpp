#include "support/fault_injection.h"

#if !defined(_WIN32)

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "support/recorder.h"

namespace testing_support {

namespace {

constexpr int kSkippedExitCode = 77;
constexpr int kExceptionExitCode = 125;

std::string failure(const std::string& call) {
    return call + ": " + std::strerror(errno);
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

}  // namespace

bool ChildOutcome::skipped() const {
    return exited && exitCode == kSkippedExitCode;
}

ChildOutcome runInChild(const std::function<int()>& body) {
    int channel[2];
    if (pipe(channel) != 0) throw std::runtime_error(failure("pipe"));
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) throw std::runtime_error(failure("fork"));
    if (child == 0) {
        ::close(channel[0]);
        recordedMessages().clear();
        int code;
        // Nothing may escape into the test framework, which would go on running tests here.
        try {
            code = body();
        } catch (const std::exception& e) {
            recordedMessages().push_back(std::string("exception in the child: ") + e.what());
            code = kExceptionExitCode;
        }
        // Each message ends with a NUL; messages never hold one.
        for (const std::string& m : recordedMessages()) {
            writeAll(channel[1], m.c_str(), m.size() + 1);
        }
        ::close(channel[1]);
        std::_Exit(code);
    }
    ::close(channel[1]);
    std::string received;
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(channel[0], block, sizeof block);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        received.append(block, static_cast<std::size_t>(n));
    }
    ::close(channel[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ChildOutcome outcome;
    outcome.exited = WIFEXITED(status);
    outcome.exitCode = outcome.exited ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    for (std::size_t start = 0; start < received.size();) {
        const std::size_t end = received.find('\0', start);
        outcome.messages.push_back(received.substr(start, end - start));
        start = end + 1;
    }
    return outcome;
}

int skipChild(const std::string& why) {
    recordedMessages().assign(1, why);
    return kSkippedExitCode;
}

// Becomes root of a user namespace of its own, in which the process may mount: the way in
// for a user without the privilege, where the system allows it.
std::string ownUserNamespace() {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return failure("unshare(CLONE_NEWUSER)");
    const std::pair<const char*, std::string> maps[] = {
        {"/proc/self/setgroups", "deny"},
        {"/proc/self/uid_map", "0 " + std::to_string(uid) + " 1"},
        {"/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"},
    };
    for (const auto& [file, text] : maps) {
        const int fd = ::open(file, O_WRONLY);
        const bool written =
            fd >= 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
        if (fd >= 0) ::close(fd);
        if (!written) return failure(std::string("writing ") + file);
    }
    return std::string();
}

std::string privateMounts() {
    if (unshare(CLONE_NEWNS) != 0) {
        const std::string why = failure("unshare(CLONE_NEWNS)");
        const std::string alternative = ownUserNamespace();
        if (!alternative.empty()) return why + "; " + alternative;
    }
    // Without this, mounts below would also appear in the parent's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return failure("making / private");
    }
    return std::string();
}

std::string mountReadOnly(const std::string& folder) {
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        return failure("bind mount of " + folder);
    }
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
        return failure("read-only remount of " + folder);
    }
    // A test that believes in a read-only folder which is not would prove nothing.
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return "the read-only mount of " + folder + " still takes new files";
    }
    return std::string();
}

std::string mountSmallDisk(const std::string& folder, std::size_t bytes) {
    const std::string options = "size=" + std::to_string(bytes);
    if (mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        return failure("tmpfs mount on " + folder);
    }
    return std::string();
}

FifoFeed::FifoFeed(const std::string& path, std::string text) : path_(path) {
    if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error(failure("mkfifo " + path));
    writer_ = std::thread([path, text = std::move(text)] {
        // A reader that leaves early makes the write fail, not the process end.
        sigset_t pipeSignal;
        sigemptyset(&pipeSignal);
        sigaddset(&pipeSignal, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
        // Blocks until a reader opens the other end.
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd < 0) return;
        writeAll(fd, text.data(), text.size());
        ::close(fd);
    });
}

FifoFeed::~FifoFeed() {
    // If no reader came, the writer still waits in open: this reader lets it finish.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK);
    writer_.join();
    if (fd >= 0) ::close(fd);
}

}  // namespace testing_support

#endif
