/*
 * Keeps one process-wide hook, replaced by setIoFaultHook and asked by injectedFault; while it is
 * empty, the answer is 0.
 */
#include "files/io_faults.h"

#include <utility>

namespace {

IoFaultHook& hook() {
    static IoFaultHook installed;
    return installed;
}

}  // namespace

void setIoFaultHook(IoFaultHook newHook) {
    hook() = std::move(newHook);
}

int injectedFault(IoCall call) {
    const IoFaultHook& installed = hook();
    return installed ? installed(call) : 0;
}
