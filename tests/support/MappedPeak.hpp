// The most memory the calling thread held mapped at once while a MappedPeak
// lives: what it mapped (mmap, mremap) less what it gave back (munmap), so that
// tests can show the most a decode held against the sound it ends with. The test
// programs that use it link with `--wrap=mmap` and `--wrap=mremap` beside the
// `--wrap=munmap` of UnmapCounter, which route every such call of the project's
// code through the count.
#pragma once

#include <cstddef>
#include <cstdint>

namespace cadenzio::testing {

class MappedPeak {
public:
    MappedPeak();
    ~MappedPeak();
    MappedPeak(const MappedPeak&) = delete;
    MappedPeak& operator=(const MappedPeak&) = delete;

    /// The most bytes the thread held mapped at once since this was made, beyond
    /// what it held then.
    std::size_t bytes() const;

    /// Counts a block, or part of one, that the thread gave back: for the munmap wrap.
    static void unmapped(std::size_t bytes);

private:
    std::int64_t heldAtStart_;
    std::int64_t outerPeak_;
};

} // namespace cadenzio::testing
