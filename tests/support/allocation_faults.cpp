// The global operator new and delete of a test program that makes allocations fail on purpose.
#include "support/allocation_faults.h"

#include <cstdlib>
#include <new>

namespace {

// Allocations left before the one that fails; negative when none is to fail.
long g_countdown = -1;
bool g_failed = false;

void* allocate(std::size_t size) {
    if (g_countdown >= 0 && g_countdown-- == 0) {
        g_failed = true;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
    return allocate(size);
}
void* operator new[](std::size_t size) {
    return allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace testing_support {

FailedAllocation::FailedAllocation(long index) {
    g_failed = false;
    g_countdown = index;
}

FailedAllocation::~FailedAllocation() {
    g_countdown = -1;
}

bool FailedAllocation::happened() const {
    return g_failed;
}

}  // namespace testing_support
