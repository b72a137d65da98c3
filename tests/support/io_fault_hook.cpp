#include "support/io_fault_hook.h"

#include <algorithm>
#include <cerrno>

namespace testing_support {

int faultFor(IoCall call) {
    return call == IoCall::write || call == IoCall::copy ? ENOSPC : EIO;
}

std::string nameOf(IoCall call) {
    switch (call) {
        case IoCall::open:
            return "open";
        case IoCall::create:
            return "create";
        case IoCall::openUnnamed:
            return "openUnnamed";
        case IoCall::read:
            return "read";
        case IoCall::write:
            return "write";
        case IoCall::copy:
            return "copy";
        case IoCall::sync:
            return "sync";
        case IoCall::close:
            return "close";
        case IoCall::name:
            return "name";
        case IoCall::remove:
            return "remove";
        case IoCall::chmod:
            return "chmod";
    }
    return "?";
}

int CallSequence::operator()(IoCall call) {
    // Comes before the logging, so a refused call takes no number.
    if (std::find(refused_.begin(), refused_.end(), call) != refused_.end()) return faultFor(call);
    calls_.push_back(call);
    // The call just logged has index size - 1; the signed cast lets a failing_ of -1 match none.
    return static_cast<long>(calls_.size()) - 1 == failing_ ? faultFor(call) : 0;
}

}  // namespace testing_support
