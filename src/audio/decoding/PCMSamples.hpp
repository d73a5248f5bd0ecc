// The sample storage of decoded sound. Blocks of a quarter megabyte and more are
// mapped from the system and unmapped when freed, so that the memory of a song
// that was let go leaves the process at once; the C library would keep it in
// the arena of the decoding thread. A large block is unmapped piece by piece,
// so that the other threads of the process never wait long for the address
// space. Smaller blocks come from the heap.
#pragma once

#include <cstddef>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace cadenzio {

namespace mappedMemory {

/// Blocks of at least this many bytes are mapped.
inline constexpr std::size_t threshold = std::size_t{256} * 1024;
/// Fresh zero pages; throws std::bad_alloc when the system refuses.
void* map(std::size_t bytes);
/// Gives a mapped block back in pieces of a bounded size.
void unmap(void* block, std::size_t bytes) noexcept;

/// While one lives, the blocks the thread that made it unmaps go back with a
/// short pause after each piece, in which the threads waiting for the address
/// space get it; without the pauses, the unmapping thread takes it again at once.
/// For threads that may take their time, such as the one that releases songs.
class PacedUnmapping {
public:
    PacedUnmapping() noexcept;
    ~PacedUnmapping();
    PacedUnmapping(const PacedUnmapping&) = delete;
    PacedUnmapping& operator=(const PacedUnmapping&) = delete;

private:
    bool outer_;
};

} // namespace mappedMemory

template <class T>
class MappedAllocator {
public:
    using value_type = T;

    MappedAllocator() noexcept = default;
    template <class U>
    MappedAllocator(const MappedAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > std::numeric_limits<std::size_t>::max() / sizeof(T)) throw std::bad_array_new_length();
        if (count * sizeof(T) < mappedMemory::threshold) return std::allocator<T>().allocate(count);
        return static_cast<T*>(mappedMemory::map(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        if (count * sizeof(T) < mappedMemory::threshold)
            std::allocator<T>().deallocate(block, count);
        else
            mappedMemory::unmap(block, count * sizeof(T));
    }

    friend bool operator==(const MappedAllocator&, const MappedAllocator&) { return true; }
};

/// Interleaved 32-bit float samples.
using PCMSamples = std::vector<float, MappedAllocator<float>>;

} // namespace cadenzio
