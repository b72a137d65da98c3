#pragma once

namespace testing_support {

// Makes one allocation through operator new fail with std::bad_alloc, as memory that runs out
// would make it fail: the allocation numbered `index` from now (0 is the next), for the life of
// the object. Only a test program that links allocation_faults.cpp, which replaces the global
// operator new, can make one.
class FailedAllocation {
public:
    explicit FailedAllocation(long index);
    ~FailedAllocation();
    FailedAllocation(const FailedAllocation&) = delete;
    FailedAllocation& operator=(const FailedAllocation&) = delete;

    // Whether the program got as far as that allocation.
    bool happened() const;
};

}  // namespace testing_support
