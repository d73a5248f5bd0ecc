/*
 * Checks how timed MIDI events are sorted, sent in time windows, restored after a jump and
 * silenced. The scheduler is loaded with events and given a destination as text; process then
 * moves a cursor through the events and hands those that are due to a recording sink. It also
 * remembers what the device was last sent and which notes are sounding, and seek and silence work
 * from that memory. The results therefore depend on the order of calls within a test. The last
 * test runs these calls while counting memory allocations.
 */
#include "audio/midi/MIDIScheduler.hpp"
#include "audio/midi/MIDIHostClock.hpp"
#include "audio/midi/MIDITimeline.hpp"

#include "audio/support/RecordingMIDISink.hpp"
#include "support/AllocationCounter.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace cadenzio {
namespace {

using testing::Bytes;
using testing::RecordingMIDISink;

// The same number as the default ID text in load; the two must change together.
constexpr std::int32_t destination = 77;

ScheduledMIDIEvent at(double seconds, Bytes bytes) { return {seconds, std::move(bytes)}; }

struct SchedulerFixture : ::testing::Test {
    // Declared before the scheduler, which takes its address: members are built in this order and
    // destroyed in reverse.
    RecordingMIDISink sink;
    MIDIScheduler scheduler{&sink};
    std::vector<testing::SentMIDIMessage> lastSent;

    void load(const std::vector<ScheduledMIDIEvent>& events, std::optional<std::string> id = "77") {
        scheduler.loadEvents(events);
        scheduler.setDestinationID(id);
    }
    /// What one window sends; `lastSent` keeps the messages with their time stamps.
    std::vector<Bytes> window(double start, double end, std::uint64_t hostTime = 1000) {
        sink.clear();
        scheduler.process(start, end, hostTime, true);
        // Copied before take, which clears the sink.
        lastSent = sink.sent();
        return take();
    }
    std::vector<Bytes> take() {
        auto bytes = sink.sentBytes();
        sink.clear();
        return bytes;
    }
};

TEST(MIDITimeline, NoteOffsOfEarlierNotesFirstAndZeroLengthNotesEndAfterTheyStart) {
    const auto packed = [](double t, std::uint8_t status, std::uint8_t d1, std::uint8_t d2) {
        return PackedMIDIEvent{t, status, d1, d2, 3};
    };
    // At 2 s the note-off ends the note begun at 1 s, so it moves ahead of the CC and the new
    // note-on; sent after it, it would cut the new note short. At 3 s the note has no earlier
    // start, so its note-off stays behind. Other events at one time keep their given order.
    const auto sorted = MIDITimeline::sorted({
        packed(1, 0x90, 60, 100), // a note that ends and starts again at 2 s
        packed(2, 0xB0, 7, 90),
        packed(2, 0x90, 60, 100),
        packed(2, 0x80, 60, 0),
        packed(3, 0x90, 62, 100), // a note of no length at 3 s
        packed(3, 0x80, 62, 0),
        packed(0.5, 0x80, 61, 0), // a stray note-off keeps its place
        packed(0.5, 0xC0, 1, 0),
    });
    EXPECT_EQ(sorted, (std::vector<PackedMIDIEvent>{
                          packed(0.5, 0x80, 61, 0),
                          packed(0.5, 0xC0, 1, 0),
                          packed(1, 0x90, 60, 100),
                          packed(2, 0x80, 60, 0),
                          packed(2, 0xB0, 7, 90),
                          packed(2, 0x90, 60, 100),
                          packed(3, 0x90, 62, 100),
                          packed(3, 0x80, 62, 0),
                      }));

    // The result is the first event at or after the time: 2 finds the first of the two equal ones,
    // and 2.5 lies past the end and gives the size.
    const std::vector<PackedMIDIEvent> times = {packed(1, 0x90, 1, 1), packed(2, 0x90, 1, 1), packed(2, 0x90, 1, 1)};
    EXPECT_EQ(MIDITimeline::firstIndex(0, times), 0u);
    EXPECT_EQ(MIDITimeline::firstIndex(2, times), 1u);
    EXPECT_EQ(MIDITimeline::firstIndex(2.5, times), 3u);
    EXPECT_EQ(MIDITimeline::firstIndex(1, {}), 0u);
}

TEST_F(SchedulerFixture, WindowsSendWhatIsDueStampedToItsHostTick) {
    // A window includes its start and excludes its end, so an event on a border is sent once. An
    // event is stamped with the window's host time plus its distance from the window's start.
    load({at(0.0, {0xC0, 5}), at(0.010, {0x90, 60, 100}), at(0.020, {0x80, 60, 0}), at(0.030, {0xB0, 7, 64})});

    EXPECT_EQ(window(0, 0.020), (std::vector<Bytes>{{0xC0, 5}, {0x90, 60, 100}})); // 0.020 belongs to the next
    EXPECT_EQ(lastSent[0].hostTime, 1000u);
    EXPECT_EQ(lastSent[1].hostTime, 1000u + MIDIHostClock::ticks(0.010));
    EXPECT_EQ(lastSent[1].destination, destination);

    sink.clear();
    scheduler.process(0.020, 0.040, 5000, false); // not playing: nothing, and the cursor waits
    EXPECT_TRUE(sink.sent().empty());

    // The event at 0.020 was left waiting by the paused call. It lies before this window, yet it
    // is sent rather than skipped.
    EXPECT_EQ(window(0.025, 0.040, 5000), (std::vector<Bytes>{{0x80, 60, 0}, {0xB0, 7, 64}}));
    EXPECT_EQ(lastSent[0].hostTime, 5000u); // late: at the buffer's host time
    EXPECT_EQ(lastSent[1].hostTime, 5000u + MIDIHostClock::ticks(0.030 - 0.025));

    // Moves the cursor back without restoring any state. With host time 0 no offset is added, so
    // even the note at 0.010 is stamped 0.
    scheduler.seek(0, false);
    EXPECT_EQ(window(0, 0.015, 0)[1], (Bytes{0x90, 60, 100}));
    EXPECT_EQ(lastSent[1].hostTime, 0u); // host time 0: now
}

TEST_F(SchedulerFixture, WithoutADestinationNothingMovesUntilOneIsSet) {
    load({at(1, {0xB0, 1, 1}), at(2, {0xB0, 1, 2}), at(3, {0xB0, 1, 3})}, std::nullopt);
    // Without a destination the cursor stays put, so the events at 1 and 2 s are still pending and
    // both go out, late, in the first window that has one.
    EXPECT_TRUE(window(0, 2.5).empty());
    EXPECT_FALSE(scheduler.hasDestination());

    scheduler.setDestinationID("77");
    EXPECT_TRUE(scheduler.hasDestination());
    EXPECT_EQ(window(2.5, 2.6).size(), 2u);

    sink.clear();
    // Unlike a window, this form includes an event exactly at the given time.
    scheduler.process(3.0, true); // due at or before the time, now
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xB0, 1, 3}}));

    // With no sink these calls must do nothing, and no destination can be available even though an
    // ID is set.
    MIDIScheduler withoutSink(nullptr);
    withoutSink.loadEvents({{at(0, {0xB0, 1, 1})}});
    withoutSink.setDestinationID("77");
    withoutSink.process(0, 1, 0, true);
    withoutSink.seek(0, true);
    withoutSink.silence(true);
    EXPECT_FALSE(withoutSink.isDestinationAvailable());
}

TEST_F(SchedulerFixture, LoadingKeepsOnlyShortChannelMessages) {
    // Dropped are messages that are empty, start with a data byte, have a system status or run
    // past three bytes. A NaN time is dropped too, as it compares false with everything and cannot
    // be sorted. The length is not matched to the status: the two-byte CC is kept.
    load({at(0, {}), at(0, {0xF8}), at(0, {0x40, 1}), at(0, {0xF0, 1, 2, 0xF7}), at(0, {0x90, 1, 2, 3}),
          at(std::numeric_limits<double>::quiet_NaN(), {0xB0, 1, 1}), at(0, {0xB0, 2}), at(0, {0xE5, 0, 64}),
          at(0, {0xD0, 9})});
    EXPECT_EQ(window(0, 1), (std::vector<Bytes>{{0xB0, 2}, {0xE5, 0, 64}, {0xD0, 9}}));
}

TEST(MIDIScheduler, DestinationIDText) {
    // One optional sign and then digits only, within the signed 32-bit range; anything else means
    // no destination. For those rows sentTo is not checked.
    const struct {
        std::optional<std::string> text;
        bool hasDestination;
        std::int32_t sentTo;
    } cases[] = {
        {"12", true, 12},
        {"+7", true, 7},
        {"-12", true, -12},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"", false, 0},
        {std::nullopt, false, 0},
        {"1a", false, 0},
        {" 1", false, 0},
        {"+", false, 0},
        {"--1", false, 0},
        {"+-1", false, 0},
    };
    for (const auto& c : cases) {
        RecordingMIDISink sink;
        MIDIScheduler scheduler(&sink);
        scheduler.loadEvents({{at(0, {0xC0, 1})}});
        scheduler.setDestinationID(c.text);
        scheduler.process(0, 1, 0, true);
        EXPECT_EQ(scheduler.hasDestination(), c.hasDestination) << c.text.value_or("(none)");
        if (c.hasDestination) {
            ASSERT_EQ(sink.sent().size(), 1u);
            EXPECT_EQ(sink.sent()[0].destination, c.sentTo);
        }
    }
}

TEST_F(SchedulerFixture, DestinationAvailabilityAsksTheSink) {
    load({});
    // A destination that is set is not yet available; the sink has to list it as connected.
    EXPECT_FALSE(scheduler.isDestinationAvailable());
    sink.connected = {destination};
    EXPECT_TRUE(scheduler.isDestinationAvailable());
    scheduler.setDestinationID(std::nullopt);
    EXPECT_FALSE(scheduler.isDestinationAvailable());
}

// Chasing sends what the new position implies and differs from what the device
// was last sent; a controller that only changes later is left at its later value.
TEST_F(SchedulerFixture, ChaseBackRestoresOnlyWhatDiffers) {
    // At 11 s the program is 8, which the device already has. No CC 7 comes before that point, so
    // there is no earlier value to go back to and it stays at 30.
    load({at(10, {0xC0, 8}), at(12, {0xB0, 7, 30})});
    window(0, 13);
    scheduler.seek(11, true);
    EXPECT_TRUE(take().empty()); // program 8 was the last one sent; CC 7 comes later

    load({at(5, {0xC0, 3}), at(10, {0xC0, 8}), at(12, {0xB0, 7, 30})});
    window(0, 13);
    scheduler.seek(11, true);
    EXPECT_TRUE(take().empty());
    // At 6 s the program in force is 3 while the device holds 8, so 3 is sent. The cursor now
    // stands after that event, and playing on sends 8 again.
    scheduler.seek(6, true);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xC0, 3}}));
    EXPECT_EQ(window(6, 10.5), (std::vector<Bytes>{{0xC0, 8}}));
}

TEST_F(SchedulerFixture, ChaseSendsBankSelectControllersPitchBendThenProgram) {
    // Channels are restored in ascending order, whatever the order of events. Within a channel the
    // bank select goes first and the program last, so the program change picks from the right
    // bank. Controller 121, which resets controllers, is a command and not a value, and is not
    // repeated.
    load({at(0, {0xC2, 5}), at(0.1, {0xE2, 0, 80}), at(0.2, {0xB2, 7, 100}), at(0.3, {0xB2, 32, 1}),
          at(0.4, {0xB2, 0, 2}), at(0.5, {0xB2, 121, 0}), at(0.6, {0xB1, 10, 64}), at(9, {0xB2, 7, 1})});
    scheduler.seek(5, true);
    EXPECT_EQ(take(), (std::vector<Bytes>{
                          {0xB1, 10, 64}, {0xB2, 0, 2}, {0xB2, 32, 1}, {0xB2, 7, 100}, {0xE2, 0, 80}, {0xC2, 5}}));
    EXPECT_EQ(window(5, 10), (std::vector<Bytes>{{0xB2, 7, 1}}));
    // The window has set CC 7 to 1, so of the six messages only its value of 100 at 5 s differs.
    scheduler.seek(5, true);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0xB2, 7, 100}}));

    scheduler.setDestinationID("+77"); // the same destination: nothing to resend
    scheduler.seek(5, true);
    EXPECT_TRUE(take().empty());
    scheduler.setDestinationID("78"); // another one starts from nothing
    scheduler.seek(5, true);
    EXPECT_EQ(take().size(), 6u);
}

TEST_F(SchedulerFixture, SilenceEndsSoundingNotesAndReleasesTheSustainPedal) {
    // Note 64 and the pedal, controller 64, share a number but are tracked apart. The note-on with
    // velocity 0 ends note 70, so channel 3 needs nothing. Note-offs come in ascending note order,
    // then the pedal is released.
    load({at(0, {0xB1, 64, 127}), at(0, {0x91, 64, 90}), at(0, {0x91, 60, 90}), at(0, {0x92, 70, 90}),
          at(0.1, {0x92, 70, 0})});
    window(0, 1);
    scheduler.silence(false);
    EXPECT_EQ(take(), (std::vector<Bytes>{{0x81, 60, 0}, {0x81, 64, 0}, {0xB1, 64, 0}}));
    scheduler.silence(false);
    EXPECT_TRUE(take().empty()); // notes and pedal were already released
}

TEST_F(SchedulerFixture, PanicOnlyOnTheChannelsTheTrackUses) {
    // Channel 10 carries only a program change, yet it counts as used. Sounding notes are ended
    // first; then each used channel gets 120, all sound off, and 123, all notes off.
    load({at(0, {0x90, 60, 90}), at(0, {0xC9, 3})});
    window(0, 1);
    scheduler.silence(true);
    EXPECT_EQ(take(),
              (std::vector<Bytes>{{0x80, 60, 0}, {0xB0, 120, 0}, {0xB0, 123, 0}, {0xB9, 120, 0}, {0xB9, 123, 0}}));
}

// A note of no length starts and ends at one time: it must not be left sounding.
TEST_F(SchedulerFixture, ZeroLengthNoteIsNotLeftSounding) {
    load({at(1, {0x90, 60, 100}), at(1, {0x80, 60, 0})});
    EXPECT_EQ(window(0, 2), (std::vector<Bytes>{{0x90, 60, 100}, {0x80, 60, 0}}));
    scheduler.silence(false);
    EXPECT_TRUE(take().empty());
}

TEST_F(SchedulerFixture, RenderThreadCallsAllocateNothing) {
    std::vector<ScheduledMIDIEvent> events;
    // Three messages on each of 2000 steps of 10 ms fill 20 s over all 16 channels. Controllers
    // stay below 120, clear of the channel mode messages.
    for (int i = 0; i < 2000; ++i) {
        const auto channel = static_cast<std::uint8_t>(i % 16);
        events.push_back(
            at(i * 0.01, {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(i % 128), 90}));
        events.push_back(
            at(i * 0.01, {static_cast<std::uint8_t>(0xB0 | channel), static_cast<std::uint8_t>(i % 120), 5}));
        events.push_back(at(i * 0.01, {static_cast<std::uint8_t>(0xC0 | channel), static_cast<std::uint8_t>(i % 128)}));
    }
    load(events);
    sink.clear();

    // Started after loading, which may allocate. The sink runs inside the counted stretch as well,
    // so its recording must not allocate either.
    testing::AllocationCounter counter;
    for (double t = 0; t < 10; t += 256.0 / 48000) scheduler.process(t, t + 256.0 / 48000, 12345, true);
    scheduler.seek(3, true);
    scheduler.process(5, 6, 0, true);
    scheduler.silence(true);
    scheduler.seek(19, true);
    // Read before the expectations, so that nothing they allocate is counted.
    const std::size_t allocations = counter.count();

    EXPECT_EQ(allocations, 0u);
    // Shows that the calls did real work: the loop alone covers about 1000 steps of three
    // messages, and the window up to 6 s after the seek to 3 adds some 900.
    EXPECT_GT(sink.sent().size(), 3000u);
}

} // namespace
} // namespace cadenzio
