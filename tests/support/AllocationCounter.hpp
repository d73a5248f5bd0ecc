// Counts the heap allocations the calling thread makes while a counter lives, so
// that tests can show that code meant for the render thread allocates nothing.
// The test programs replace the global operator new to feed it.
#pragma once

#include <cstddef>

namespace cadenzio::testing {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations made by this thread since the counter was made.
    std::size_t count() const;

private:
    std::size_t start_;
};

} // namespace cadenzio::testing
