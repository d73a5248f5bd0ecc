// Counts the heap allocations and frees the calling thread makes while a counter
// lives, so that tests can show that code meant for the render thread allocates
// and frees nothing, and the most heap the thread held at once meanwhile, so that they can show
// what a reader needs against the size of its input. The test programs replace
// the global operator new to feed it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cadenzio::testing {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    /// Allocations made by this thread since the counter was made.
    std::size_t count() const;
    /// Blocks this thread freed since the counter was made.
    std::size_t frees() const;
    /// The most bytes this thread held on the heap at once since the counter was
    /// made, beyond what it held then.
    std::size_t peakBytes() const;

private:
    std::size_t start_;
    std::size_t freesAtStart_;
    std::int64_t heldAtStart_;
    std::int64_t outerPeak_;
};

} // namespace cadenzio::testing
