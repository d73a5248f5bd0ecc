// The sample storage of decoded sound, in one contiguous block. Blocks of a
// quarter megabyte and more are mapped from the system: such a block grows by
// being remapped, so that the pages it holds move to their new place and nothing
// is copied, and shrinks by giving back its tail, so that a decode holds its
// sound once, whatever it grows to. A mapped block is unmapped when freed, so that
// the memory of a song that was let go leaves the process at once; the C library
// would keep it in the arena of the decoding thread. A large block is unmapped
// piece by piece, so that the other threads of the process never wait long for
// the address space. Smaller blocks come from the heap.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace cadenzio {

namespace mappedMemory {

/// Blocks of at least this many bytes are mapped.
inline constexpr std::size_t threshold = std::size_t{256} * 1024;
/// Fresh zero pages; throws std::bad_alloc when the system refuses.
void* map(std::size_t bytes);
/// The mapped block of `bytes` grown to `newBytes` (both whole pages), moved where
/// the system finds room: its pages move with it and are not copied. Throws
/// std::bad_alloc when the system refuses; the block stays as it was then.
void* remap(void* block, std::size_t bytes, std::size_t newBytes);
/// Gives a mapped block, or the tail of one, back in pieces of a bounded size.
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

/// Interleaved 32-bit float samples. Moved, never copied: a song's sound is
/// shared as a whole (PCMBuffer), not duplicated.
class PCMSamples {
public:
    /// Thrown by a growth past the limit set with `limitSize`; the samples stay as
    /// they were.
    class PastLimit : public std::length_error {
    public:
        PastLimit() : std::length_error("the samples would grow past their limit") {}
    };

    PCMSamples() noexcept = default;
    /// `count` samples of `value`.
    explicit PCMSamples(std::size_t count, float value = 0);
    PCMSamples(std::initializer_list<float> values);
    PCMSamples(PCMSamples&& other) noexcept;
    PCMSamples& operator=(PCMSamples&& other) noexcept;
    PCMSamples(const PCMSamples&) = delete;
    PCMSamples& operator=(const PCMSamples&) = delete;
    ~PCMSamples();

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    /// Samples the storage has room for: what it holds in memory, used or not.
    std::size_t capacity() const { return capacity_; }

    float* data() { return data_; }
    const float* data() const { return data_; }
    float* begin() { return data_; }
    float* end() { return data_ + size_; }
    const float* begin() const { return data_; }
    const float* end() const { return data_ + size_; }
    float& operator[](std::size_t at) { return data_[at]; }
    const float& operator[](std::size_t at) const { return data_[at]; }

    /// From now on the storage never makes room for more than `samples` samples:
    /// a growth past them throws PastLimit. The room held already stays.
    void limitSize(std::size_t samples) { limit_ = samples; }

    /// Room for `samples` samples in all; throws PastLimit past the limit and
    /// std::bad_alloc when the memory cannot be had.
    void reserve(std::size_t samples);
    /// `samples` samples; those added are 0. Growing past the room makes room for
    /// an eighth more than asked (twice as much while on the heap), within the limit.
    void resize(std::size_t samples);
    void clear() { size_ = 0; }
    /// Gives back the room beyond the samples: a mapped block its tail, in place.
    void shrink_to_fit();

private:
    bool isMapped() const { return capacity_ * sizeof(float) >= mappedMemory::threshold; }
    /// Moves the samples into storage of room for at least `samples` samples.
    void relocate(std::size_t samples);
    void release() noexcept;

    float* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t limit_ = std::numeric_limits<std::size_t>::max() / sizeof(float);
};

} // namespace cadenzio
