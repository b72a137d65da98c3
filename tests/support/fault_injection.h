#pragma once

// Faults that a POSIX system can make on purpose: a child process that may limit its file
// sizes or mount folders of its own, and a FIFO that serves a data file exactly once.
#if !defined(_WIN32)

#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// How a child process ended and the messages it recorded.
struct ChildOutcome {
    bool exited = false;  // false: ended by a signal
    int exitCode = -1;
    int signal = 0;
    std::vector<std::string> messages;

    // The child could not make its fault; the one message says why.
    bool skipped() const;
};

// Runs `body` in a forked child, whose exit code is the body's result. What the child records
// through recordMessage comes back in the outcome; files it leaves are in the parent's folders.
ChildOutcome runInChild(const std::function<int()>& body);

// For a body that cannot make its fault here: the reason becomes the outcome's one message.
int skipChild(const std::string& why);

// In a child: mounts of its own, which vanish with it, as root or else as root of a user
// namespace of its own. Each returns an empty text on success, else why not: a machine may
// withhold both ways, even from root.
std::string privateMounts();
// `folder` bound onto itself, read-only: root cannot write into it either.
std::string mountReadOnly(const std::string& folder);
// A tmpfs of `bytes` bytes over `folder`: a disk that fills up.
std::string mountSmallDisk(const std::string& folder, std::size_t bytes);

// A FIFO at `path` through which a writer sends `text` once and closes, like a pipe from
// another program: it can be read from the start once and never rewound.
class FifoFeed {
public:
    FifoFeed(const std::string& path, std::string text);
    ~FifoFeed();
    FifoFeed(const FifoFeed&) = delete;
    FifoFeed& operator=(const FifoFeed&) = delete;

private:
    std::string path_;
    std::thread writer_;
};

}  // namespace testing_support

#endif
