#pragma once

#include <new>

// Memory that runs out is handled one way throughout: an allocation that fails throws
// std::bad_alloc (plain new, the standard containers), and the operation that a front end
// started, or the step of it whose message says more, runs inside whileMemoryLasts(). Whatever
// the operation had built is released as the exception unwinds it; then `tell` reports the
// failure, and the result is false. Nothing ends the process.
template <typename Operation, typename Tell>
bool whileMemoryLasts(Operation&& operation, Tell&& tell) noexcept {
    try {
        return operation();
    } catch (const std::bad_alloc&) {
        // The memory that the operation held is free again, so the message can be formatted;
        // should even that fail, the failure is still the result.
        try {
            tell();
        } catch (const std::bad_alloc&) {
        }
        return false;
    }
}
