// Counts the bytes each thread gives back to the system with munmap, so that
// tests can show which thread releases a song's decoded samples. The test
// programs that use it link with `--wrap=munmap`, which routes every munmap call
// of the project's code through the count.
#pragma once

#include <cstddef>

namespace cadenzio::testing {

class UnmapCounter {
public:
    UnmapCounter();
    ~UnmapCounter();
    UnmapCounter(const UnmapCounter&) = delete;
    UnmapCounter& operator=(const UnmapCounter&) = delete;

    /// Bytes the calling thread unmapped since the counter was made.
    std::size_t bytes() const;
    /// The most bytes one of those calls unmapped.
    std::size_t largestCall() const;
    /// Bytes every thread of the process unmapped since the program started.
    static std::size_t processBytes();

private:
    std::size_t start_;
    std::size_t outerLargest_;
};

} // namespace cadenzio::testing
