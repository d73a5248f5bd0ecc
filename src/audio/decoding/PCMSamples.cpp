/*
 * Keeps float samples in one block that comes from the heap below the mapping threshold and from
 * the system at or above it. Growing and shrinking work out a new capacity and mostly pass through
 * relocate(), which picks the kind of storage. Nothing records that kind: it is derived from the
 * capacity, so the capacity must always match the block really held. Freeing a mapped block runs
 * through unmap(), whose pauses depend on a flag of the calling thread.
 */
#include "audio/decoding/PCMSamples.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <new>
#include <thread>
#include <utility>

namespace cadenzio {
namespace mappedMemory {
namespace {

/// The most one call gives back. The system holds the process's address space
/// while it unmaps, and every other thread that maps or unmaps memory meanwhile
/// (an allocator growing its heap, a decoder's buffer) waits for it: a whole
/// song at once would hold them for a quarter of a second per hour of stereo.
constexpr std::size_t unmapPiece = std::size_t{2} << 20;
/// The pause after each piece of a paced unmapping: an hour of stereo then goes
/// back in about 0.7 s instead of 0.3 s.
constexpr auto piecePause = std::chrono::microseconds(500);

// Per thread, so a paced release on one thread does not slow the unmapping done by others.
thread_local bool paced = false;

} // namespace

void* map(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
}

void* remap(void* block, std::size_t bytes, std::size_t newBytes) {
    void* moved = ::mremap(block, bytes, newBytes, MREMAP_MAYMOVE);
    if (moved == MAP_FAILED) throw std::bad_alloc();
    return moved;
}

void unmap(void* block, std::size_t bytes) noexcept {
    auto* start = static_cast<char*>(block);
    for (std::size_t done = 0; done < bytes; done += unmapPiece) {
        ::munmap(start + done, std::min(unmapPiece, bytes - done));
        // No pause follows the last piece: 5 MiB go back as 2, 2 and 1 MiB with two pauses.
        if (paced && bytes - done > unmapPiece) std::this_thread::sleep_for(piecePause);
    }
}

// The earlier value is kept and put back by the destructor, so an inner scope does not end the
// pacing of an outer one.
PacedUnmapping::PacedUnmapping() noexcept : outer_(std::exchange(paced, true)) {}
PacedUnmapping::~PacedUnmapping() { paced = outer_; }

} // namespace mappedMemory

namespace {

// Rounds up: with pages of 4096 bytes, 300000 bytes become 74 pages, or 303104 bytes.
std::size_t wholePages(std::size_t bytes) {
    static const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

} // namespace

PCMSamples::PCMSamples(std::size_t count, float value) {
    resize(count);
    // resize() has already zeroed the samples, so only another value needs a second pass.
    if (value != 0) std::fill_n(data_, size_, value);
}

PCMSamples::PCMSamples(std::initializer_list<float> values) {
    // Reserving instead of resizing avoids zeroing samples that are overwritten at once.
    reserve(values.size());
    std::copy(values.begin(), values.end(), data_);
    size_ = values.size();
}

PCMSamples::PCMSamples(PCMSamples&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)), limit_(other.limit_) {}

PCMSamples& PCMSamples::operator=(PCMSamples&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        limit_ = other.limit_;
    }
    return *this;
}

PCMSamples::~PCMSamples() { release(); }

void PCMSamples::reserve(std::size_t samples) {
    if (samples <= capacity_) return;
    if (samples > limit_) throw PastLimit();
    relocate(samples);
}

void PCMSamples::resize(std::size_t samples) {
    if (samples > capacity_) {
        if (samples > limit_) throw PastLimit();
        // A heap block of 1000 samples asked for 1001 grows to 2000; a mapped one of 800000 asked
        // for 800001 aims at 900000, or at the limit if that is lower.
        const std::size_t grown = isMapped() ? capacity_ + capacity_ / 8 : capacity_ * 2;
        relocate(std::max(samples, std::min(grown, limit_)));
    }
    if (samples > size_) std::fill(data_ + size_, data_ + samples, 0.0f);
    size_ = samples;
}

void PCMSamples::shrink_to_fit() {
    if (size_ == capacity_) return;
    // A mapped block whose samples now fit below the threshold must move to the heap: trimmed in
    // place, its capacity would make isMapped() take it for a heap block.
    if (!isMapped() || size_ * sizeof(float) < mappedMemory::threshold) return relocate(size_);
    const std::size_t kept = wholePages(size_ * sizeof(float));
    const std::size_t held = capacity_ * sizeof(float);
    if (kept < held) mappedMemory::unmap(reinterpret_cast<char*>(data_) + kept, held - kept);
    capacity_ = kept / sizeof(float);
}

// The new block is obtained before the old one is released, so a failed allocation leaves the
// samples untouched. size_ must not exceed the requested room, since that many samples are copied.
void PCMSamples::relocate(std::size_t samples) {
    if (samples == 0) {
        release();
        data_ = nullptr;
        capacity_ = 0;
        return;
    }
    const std::size_t bytes = samples * sizeof(float);
    if (bytes < mappedMemory::threshold) {
        float* block = std::allocator<float>().allocate(samples);
        std::copy_n(data_, size_, block);
        release();
        data_ = block;
        capacity_ = samples;
        return;
    }
    const std::size_t mapped = wholePages(bytes);
    if (isMapped()) {
        data_ = static_cast<float*>(mappedMemory::remap(data_, capacity_ * sizeof(float), mapped));
    } else {
        auto* block = static_cast<float*>(mappedMemory::map(mapped));
        std::copy_n(data_, size_, block);
        release();
        data_ = block;
    }
    capacity_ = mapped / sizeof(float);
}

// Leaves data_ and capacity_ as they were, so every caller but the destructor must set both
// afterwards.
void PCMSamples::release() noexcept {
    if (!data_) return;
    if (isMapped())
        mappedMemory::unmap(data_, capacity_ * sizeof(float));
    else
        std::allocator<float>().deallocate(data_, capacity_);
}

} // namespace cadenzio
