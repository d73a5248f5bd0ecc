// Placing queued messages into process cycles of 256 frames at 48 kHz. Host
// times are written in frames after a base time; cycle n normally leaves the
// server at 256 n.
#include "audio/midi/jack/JackMIDIMessageQueue.hpp"
#include "audio/midi/MIDIBackEnd.hpp"

#include "support/AllocationCounter.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace cadenzio {
namespace {

constexpr std::uint32_t frames = 256;
constexpr double nanosecondsPerFrame = 1e9 / 48000;
constexpr std::uint64_t base = 1'000'000'000'000;

/// The host time at which frame `frame` leaves the server.
std::uint64_t hostTimeOfFrame(double frame) {
    return static_cast<std::uint64_t>(static_cast<double>(base) + frame * nanosecondsPerFrame);
}

/// A cycle that leaves the server at `start` while the next one leaves at `next`.
JackMIDIMessageQueue::Cycle cycleBetween(double start, double next) {
    return {frames, hostTimeOfFrame(start), frames / ((next - start) * nanosecondsPerFrame)};
}

JackMIDIMessageQueue::Cycle cycle(std::int64_t n) {
    return cycleBetween(static_cast<double>(n * frames), static_cast<double>((n + 1) * frames));
}

struct Written {
    std::int64_t cycle;
    std::uint32_t route;
    std::uint32_t offset;
    std::uint8_t status;
    bool operator==(const Written&) const = default;
};

class RecordingWriter final : public JackMIDIMessageQueue::Writer {
public:
    RecordingWriter() { written.reserve(1024); }
    std::uint32_t latencyFrames(std::uint32_t route) override { return latency[route]; }
    bool write(std::uint32_t route, std::uint32_t offset, std::span<const std::uint8_t> bytes) override {
        written.push_back({cycleIndex, route, offset, bytes[0]});
        return true;
    }
    std::array<std::uint32_t, JackMIDIMessageQueue::maximumRoutes> latency{};
    std::int64_t cycleIndex = 0;
    std::vector<Written> written;
};

struct QueueFixture : ::testing::Test {
    JackMIDIMessageQueue queue;
    RecordingWriter writer;

    bool push(std::uint32_t route, std::uint8_t status, std::uint64_t hostTime) {
        const std::uint8_t bytes[] = {status, 60, 100};
        return queue.push(route, bytes, hostTime);
    }
    void run(std::int64_t first, std::int64_t last) {
        for (std::int64_t n = first; n <= last; ++n) {
            writer.cycleIndex = n;
            queue.deliver(cycle(n), writer);
        }
    }
};

TEST_F(QueueFixture, EachMessageLandsInTheCycleAndAtTheFrameOfItsTime) {
    writer.latency[3] = 64;
    ASSERT_TRUE(push(0, 0x90, hostTimeOfFrame(2 * frames + 100))); // two cycles ahead
    ASSERT_TRUE(push(1, 0x91, hostTimeOfFrame(-500)));             // late: at once
    ASSERT_TRUE(push(2, 0x92, 0));                                 // now
    ASSERT_TRUE(push(3, 0x93, hostTimeOfFrame(frames + 100)));     // heard 64 frames after it leaves
    ASSERT_TRUE(push(1, 0x94, hostTimeOfFrame(10)));
    run(0, 3);
    EXPECT_EQ(writer.written, (std::vector<Written>{
                                  {0, 1, 0, 0x91},
                                  {0, 2, 0, 0x92},
                                  {0, 1, 10, 0x94},
                                  {1, 3, 36, 0x93},
                                  {2, 0, 100, 0x90},
                              }));
}

TEST_F(QueueFixture, CarriedMessagesArePlacedByTheClockOfTheCycleTheyFallInto) {
    // The server falls behind: its fourth cycle leaves at 900 instead of 768.
    push(0, 0x90, hostTimeOfFrame(1000));
    const double starts[] = {0, 256, 512, 900, 1156};
    for (int n = 0; n < 4; ++n) {
        writer.cycleIndex = n;
        queue.deliver(cycleBetween(starts[n], starts[n + 1]), writer);
    }
    EXPECT_EQ(writer.written, (std::vector<Written>{{3, 0, 100, 0x90}}));
}

TEST_F(QueueFixture, AMessageNeverOvertakesOneHandedOverEarlierForItsRoute) {
    // A note-on due in the next cycle, then a note-off "now" for the same route:
    // the note-off waits for the note-on; "now" for another route does not.
    push(0, 0x90, hostTimeOfFrame(frames + 50));
    push(0, 0x80, 0);
    push(1, 0x81, 0);
    run(0, 0);
    push(0, 0xB0, hostTimeOfFrame(frames + 20)); // stamped earlier than the note-off it follows
    run(1, 1);
    EXPECT_EQ(writer.written, (std::vector<Written>{
                                  {0, 1, 0, 0x81},
                                  {1, 0, 50, 0x90},
                                  {1, 0, 50, 0x80},
                                  {1, 0, 50, 0xB0},
                              }));
}

TEST_F(QueueFixture, RefusesWhatItCannotCarryAndNeverAllocates) {
    const std::vector<std::uint8_t> tooLong(MIDIBackEnd::maximumMessageSize + 1, 0xF0);
    EXPECT_FALSE(queue.push(0, tooLong, 0));
    EXPECT_FALSE(queue.push(0, {}, 0));
    EXPECT_FALSE(push(JackMIDIMessageQueue::maximumRoutes, 0x90, 0));

    JackMIDIMessageQueue small(64);
    const std::vector<std::uint8_t> longest(MIDIBackEnd::maximumMessageSize, 0xF0);
    std::size_t accepted = 0;
    while (small.push(0, longest, 0)) ++accepted;
    EXPECT_GT(accepted, 0u); // room for at least one longest message
    small.deliver(cycle(0), writer);
    EXPECT_EQ(writer.written.size(), accepted);
    EXPECT_TRUE(small.push(0, longest, 0)); // delivering made room again

    const testing::AllocationCounter allocations;
    for (int n = 0; n < 100; ++n) {
        push(static_cast<std::uint32_t>(n % 4), 0x90, hostTimeOfFrame(n * 37.0));
        writer.cycleIndex = n;
        queue.deliver(cycle(n / 8), writer);
    }
    EXPECT_EQ(allocations.count(), 0u);
}

} // namespace
} // namespace cadenzio
