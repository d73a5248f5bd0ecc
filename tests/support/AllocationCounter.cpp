// The global operator new of the test programs: plain malloc (so AddressSanitizer
// still sees every block) plus a per-thread count and the bytes the thread holds
// (a block freed by another thread counts there), and a per-thread count of
// frees, for AllocationCounter.
#include "support/AllocationCounter.hpp"

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <utility>

namespace {

thread_local std::size_t allocations = 0;
thread_local std::size_t freed = 0;
// Signed, because a thread that frees blocks allocated by another can go below zero.
thread_local std::int64_t heldBytes = 0;
thread_local std::int64_t peakHeldBytes = 0;

void* counted(void* block) {
    if (block == nullptr) throw std::bad_alloc();
    ++allocations;
    // The usable size can be larger than the size asked for. `release` asks for the same figure,
    // so the two cancel out exactly.
    heldBytes += static_cast<std::int64_t>(malloc_usable_size(block));
    peakHeldBytes = std::max(peakHeldBytes, heldBytes);
    return block;
}

// malloc(0) may return null, which `counted` would take for lack of memory; asking for 1 byte
// avoids that.
void* allocate(std::size_t size) { return counted(std::malloc(size == 0 ? 1 : size)); }

void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64 become
    // 163 / 64 * 64 = 128. A size of 0 becomes one full alignment unit.
    const std::size_t rounded = (size + align - 1) / align * align;
    return counted(std::aligned_alloc(align, rounded == 0 ? align : rounded));
}

void release(void* block) noexcept {
    if (block == nullptr) return;
    ++freed;
    // The size must be read before the block is freed.
    heldBytes -= static_cast<std::int64_t>(malloc_usable_size(block));
    std::free(block);
}

} // namespace

namespace cadenzio::testing {

// Starts a new peak at what the thread holds now and keeps the outer one aside, so counters can be
// nested. They must end in reverse order, on the thread that made them.
AllocationCounter::AllocationCounter()
    : start_(allocations), freesAtStart_(freed), heldAtStart_(heldBytes),
      outerPeak_(std::exchange(peakHeldBytes, heldBytes)) {}
// Gives the outer counter the higher of both peaks. Say it began at 100 bytes and saw 500, and an
// inner one began at 200 and saw 300: the inner reports 100, and the outer still reports 400
// afterwards.
AllocationCounter::~AllocationCounter() { peakHeldBytes = std::max(peakHeldBytes, outerPeak_); }
std::size_t AllocationCounter::count() const { return allocations - start_; }
std::size_t AllocationCounter::frees() const { return freed - freesAtStart_; }
std::size_t AllocationCounter::peakBytes() const {
    // The difference can be negative while an inner counter, begun when the thread held less, has
    // lowered the peak; that reads as 0.
    return static_cast<std::size_t>(std::max<std::int64_t>(0, peakHeldBytes - heldAtStart_));
}

} // namespace cadenzio::testing

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // `counted` reports failure by throwing, which must not leave a noexcept function.
        return allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }

// Every form of delete can end in `release`, because free takes blocks from malloc and
// aligned_alloc alike; the size and alignment passed along aren't needed.
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
