// Carries MIDI messages from the senders to the JACK process callback and puts
// each into the cycle, and at the frame, that is heard at its host time. A
// message never goes out before one handed over earlier for the same route, so
// a note-off sent "now" cannot overtake the note-on it ends. Messages due in a
// later cycle wait in a carry buffer with their host time, and every cycle
// places them by its own clock, so a server that runs off its nominal rate
// still plays them on time.
//
// One sender at a time pushes (the caller serialises them) and the process
// callback delivers; both sides are lock-free, and nothing allocates after
// construction.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace cadenzio {

class JackMIDIMessageQueue {
public:
    static constexpr std::uint32_t maximumRoutes = 128;

    /// Where delivered messages go: the process callback's port buffers.
    class Writer {
    public:
        virtual ~Writer() = default;
        /// Frames from the route's port until the sound is heard.
        virtual std::uint32_t latencyFrames(std::uint32_t route) = 0;
        /// Writes one message at a frame of the cycle; false when it does not fit.
        virtual bool write(std::uint32_t route, std::uint32_t frameOffset, std::span<const std::uint8_t> bytes) = 0;
    };

    /// One process cycle on the host clock.
    struct Cycle {
        std::uint32_t frameCount = 0;
        /// Host time at which the cycle's first frame leaves the server.
        std::uint64_t firstFrameHostTime = 0;
        double framesPerNanosecond = 0;
    };

    /// Room for `capacityBytes` bytes of queued and of carried messages.
    explicit JackMIDIMessageQueue(std::size_t capacityBytes = 1 << 16);
    JackMIDIMessageQueue(const JackMIDIMessageQueue&) = delete;
    JackMIDIMessageQueue& operator=(const JackMIDIMessageQueue&) = delete;

    /// False when the queue is full, the route is out of range, or the message is
    /// empty or longer than the back end carries.
    bool push(std::uint32_t route, std::span<const std::uint8_t> bytes, std::uint64_t hostTime);

    /// Writes every message due before the cycle's end, in the order handed over,
    /// late ones at the cycle's first frame; keeps the others for later cycles
    /// (dropping them when the carry buffer is full).
    void deliver(const Cycle& cycle, Writer& writer);

private:
    struct Header {
        std::uint64_t hostTime; // 0: now
        std::uint32_t route;
        std::uint32_t size;
    };

    /// A byte area the records are copied in and out of; sizes are powers of two.
    struct Ring {
        explicit Ring(std::size_t capacity) : bytes(new std::uint8_t[capacity]), mask(capacity - 1) {}
        void copyIn(std::uint64_t at, const void* data, std::size_t count);
        void copyOut(std::uint64_t at, void* data, std::size_t count) const;
        std::unique_ptr<std::uint8_t[]> bytes;
        std::size_t mask;
    };

    const std::size_t capacity_;
    Ring queue_;
    alignas(64) std::atomic<std::uint64_t> written_{0};
    alignas(64) std::atomic<std::uint64_t> read_{0};

    // Process callback only.
    std::array<Ring, 2> carry_;
    std::array<std::size_t, 2> carried_{0, 0};
    std::size_t current_ = 0;
    /// The latest host time a message of the route was handed over for.
    std::array<std::uint64_t, maximumRoutes> lastHostTime_{};

    /// Frames from the cycle's start to where a message is heard at `hostTime`; 0 when late.
    static double offsetOf(const Cycle& cycle, std::uint64_t hostTime, std::uint32_t latency);
};

} // namespace cadenzio
