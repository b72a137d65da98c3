#pragma once

#include <string>
#include <utility>
#include <vector>

#include "files/io_faults.h"

namespace testing_support {

// Installs a fault hook for its own life; afterwards the engine's calls go through unhindered.
class ScopedIoFaultHook {
public:
    explicit ScopedIoFaultHook(IoFaultHook hook) { setIoFaultHook(std::move(hook)); }
    ~ScopedIoFaultHook() { setIoFaultHook(nullptr); }
    ScopedIoFaultHook(const ScopedIoFaultHook&) = delete;
    ScopedIoFaultHook& operator=(const ScopedIoFaultHook&) = delete;
};

// How a failing disk fails a call of this kind: no space for writes and copies, an I/O error
// for everything else.
int faultFor(IoCall call);
std::string nameOf(IoCall call);

// Counts the engine's file calls, in order, and fails one of them.
class CallSequence {
public:
    // Fails the call numbered `failing` (from 0) with faultFor(its kind); none when negative.
    // `refused` kinds always fail, and are not counted.
    explicit CallSequence(long failing = -1, std::vector<IoCall> refused = {})
        : failing_(failing), refused_(std::move(refused)) {}

    int operator()(IoCall call);
    const std::vector<IoCall>& calls() const { return calls_; }

private:
    long failing_;
    std::vector<IoCall> refused_;
    std::vector<IoCall> calls_;
};

}  // namespace testing_support
