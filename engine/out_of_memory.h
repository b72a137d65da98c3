#pragma once

#include <new>

// Runs `operation` (a front end's operation, or a step of it with a message of its own) and
// returns its result. When it throws std::bad_alloc, what it built is released, `tell` reports
// the failure and the result is false: running out of memory never ends the process.
template <typename Operation, typename Tell>
bool whileMemoryLasts(Operation&& operation, Tell&& tell) noexcept {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        // The operation's memory is free again for the message; if even that fails, the
        // result is false all the same.
        try {
            tell();
        } catch (const std::bad_alloc&) {
        }
        return false;
    }
}
