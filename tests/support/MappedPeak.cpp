/*
 * Keeps a running total of mapped bytes for each thread, and its high-water mark. The mmap and
 * mremap wraps change the total after the real call succeeds, and the munmap wrap lowers it
 * through unmapped(). A MappedPeak must be read and destroyed on the thread that made it.
 */
#include "support/MappedPeak.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <cstdarg>
#include <utility>

namespace {

// Signed, because a thread that unmaps another's block can go below zero.
thread_local std::int64_t heldByThread = 0;
thread_local std::int64_t peakByThread = 0;

void held(std::int64_t change) {
    heldByThread += change;
    peakByThread = std::max(peakByThread, heldByThread);
}

} // namespace

extern "C" void* __real_mmap(void* address, std::size_t length, int protection, int flags, int descriptor,
                             off_t offset);
extern "C" void* __real_mremap(void* address, std::size_t length, std::size_t newLength, int flags, ...);

extern "C" void* __wrap_mmap(void* address, std::size_t length, int protection, int flags, int descriptor,
                             off_t offset) {
    void* block = __real_mmap(address, length, protection, flags, descriptor, offset);
    if (block != MAP_FAILED) held(static_cast<std::int64_t>(length));
    return block;
}

extern "C" void* __wrap_mremap(void* address, std::size_t length, std::size_t newLength, int flags, ...) {
    void* target = nullptr;
    // The caller passes a fifth argument only with this flag, so it is read only then.
    if (flags & MREMAP_FIXED) {
        va_list arguments;
        va_start(arguments, flags);
        target = va_arg(arguments, void*);
        va_end(arguments);
    }
    void* block = __real_mremap(address, length, newLength, flags, target);
    if (block != MAP_FAILED) held(static_cast<std::int64_t>(newLength) - static_cast<std::int64_t>(length));
    return block;
}

namespace cadenzio::testing {

MappedPeak::MappedPeak() : heldAtStart_(heldByThread), outerPeak_(std::exchange(peakByThread, heldByThread)) {}
// Lets peaks nest: with an outer peak of 100 and an inner one of 70, the outer reads on from 100.
MappedPeak::~MappedPeak() { peakByThread = std::max(peakByThread, outerPeak_); }
std::size_t MappedPeak::bytes() const { return static_cast<std::size_t>(peakByThread - heldAtStart_); }
void MappedPeak::unmapped(std::size_t bytes) { held(-static_cast<std::int64_t>(bytes)); }

} // namespace cadenzio::testing
