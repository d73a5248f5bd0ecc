#include "audio/decoding/PCMSamples.hpp"

#include <sys/mman.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace cadenzio::mappedMemory {
namespace {

/// The most one call gives back. The system holds the process's address space
/// while it unmaps, and every other thread that maps or unmaps memory meanwhile
/// (an allocator growing its heap, a decoder's buffer) waits for it: a whole
/// song at once would hold them for a quarter of a second per hour of stereo.
constexpr std::size_t unmapPiece = std::size_t{2} << 20;
/// The pause after each piece of a paced unmapping: an hour of stereo then goes
/// back in about 0.7 s instead of 0.3 s.
constexpr auto piecePause = std::chrono::microseconds(500);

thread_local bool paced = false;

} // namespace

void* map(std::size_t bytes) {
    void* block = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    return block;
}

void unmap(void* block, std::size_t bytes) noexcept {
    auto* start = static_cast<char*>(block);
    for (std::size_t done = 0; done < bytes; done += unmapPiece) {
        ::munmap(start + done, std::min(unmapPiece, bytes - done));
        if (paced && bytes - done > unmapPiece) std::this_thread::sleep_for(piecePause);
    }
}

PacedUnmapping::PacedUnmapping() noexcept : outer_(std::exchange(paced, true)) {}
PacedUnmapping::~PacedUnmapping() { paced = outer_; }

} // namespace cadenzio::mappedMemory
