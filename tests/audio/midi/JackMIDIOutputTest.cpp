// The MIDI output on the shared test JACK server (scripts/test starts it and
// names it in JACK_DEFAULT_SERVER), with jack_midi_dump as the real receiver.
#include "audio/device/HostClock.hpp"
#include "audio/midi/MIDIEndpointEnumerator.hpp"
#include "audio/midi/MIDIOutput.hpp"
#include "audio/midi/MIDIScheduler.hpp"
#include "audio/midi/MIDIUniqueID.hpp"
#include "audio/midi/jack/JackMIDIBackEnd.hpp"
#include "audio/support/JackMIDIDump.hpp"
#include "audio/support/JackTestServer.hpp"
#include "audio/timecode/MTCGenerator.hpp"
#include "support/WaitFor.hpp"

#include "support/AllocationCounter.hpp"

#include <jack/midiport.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace cadenzio {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::waitFor;

constexpr double sampleRate = 48000;
constexpr double bufferFrames = 256;

std::unique_ptr<MIDIOutput> openOutput() {
    auto backEnd = JackMIDIBackEnd::open(*testing::sharedJackServer(), testing::testClientName() + "-midi");
    if (!backEnd) return nullptr;
    return std::make_unique<MIDIOutput>(std::move(backEnd));
}

/// A JACK client of the test's own that counts the server's xruns and notes
/// the host time at which each message it receives is heard (when the cycle's
/// next one begins, plus its frame offset). A server that misses cycles (a busy
/// machine runs it without real-time rights) drops the MIDI written in them, so
/// a run with an xrun that lost messages is played again.
class ListeningClient {
public:
    ListeningClient() {
        jack_status_t status{};
        client_ = jack_client_open((testing::testClientName() + "-heard").c_str(),
                                   static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                   testing::sharedJackServer()->c_str());
        if (!client_) return;
        port_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &ListeningClient::process, this);
        jack_set_xrun_callback(
            client_, [](void* self) { return ++static_cast<ListeningClient*>(self)->xruns_, 0; }, this);
        jack_activate(client_);
    }
    ~ListeningClient() {
        if (!client_) return;
        jack_deactivate(client_);
        jack_client_close(client_);
    }

    bool ready() const { return client_ && port_; }
    std::string portName() const { return jack_port_name(port_); }
    /// Also receives what the output port of another client sends to `peer`.
    bool listenAlongside(const std::string& peer, const std::string& senderClient) {
        const char** sources = jack_port_get_all_connections(client_, jack_port_by_name(client_, peer.c_str()));
        bool connected = false;
        for (const char** source = sources; source && *source; ++source)
            if (std::string_view(*source).starts_with(senderClient + ":"))
                connected = jack_connect(client_, *source, portName().c_str()) == 0;
        jack_free(sources);
        return connected;
    }
    std::size_t count() const { return count_.load(); }
    std::uint64_t heardAt(std::size_t index) const { return heard_[index]; }
    /// Cycles the server missed since the recorder started; MIDI written in them can be lost.
    int xruns() const { return xruns_.load(); }

private:
    static int process(jack_nframes_t frames, void* self) {
        auto& recorder = *static_cast<ListeningClient*>(self);
        jack_nframes_t first = 0;
        jack_time_t firstMicros = 0, nextMicros = 0;
        float period = 0;
        if (jack_get_cycle_times(recorder.client_, &first, &firstMicros, &nextMicros, &period) != 0 ||
            nextMicros <= firstMicros)
            return 0;
        const double hostOffset = static_cast<double>(HostClock::now()) - static_cast<double>(jack_get_time()) * 1000.0;
        void* buffer = jack_port_get_buffer(recorder.port_, frames);
        for (jack_nframes_t i = 0; i < jack_midi_get_event_count(buffer); ++i) {
            jack_midi_event_t event;
            const std::size_t at = recorder.count_.load();
            if (jack_midi_event_get(&event, buffer, i) != 0 || at == recorder.heard_.size()) continue;
            const double micros =
                static_cast<double>(nextMicros) + event.time * static_cast<double>(nextMicros - firstMicros) / frames;
            recorder.heard_[at] = static_cast<std::uint64_t>(micros * 1000.0 + hostOffset);
            recorder.count_.store(at + 1);
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    std::array<std::uint64_t, 64> heard_{};
    std::atomic<std::size_t> count_{0};
    std::atomic<int> xruns_{0};
};

TEST(JackMIDIOutputTest, DestinationsFollowTheServerAndTimecodeReachesAnEndpoint_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    const auto output = openOutput();
    ASSERT_TRUE(output);
    std::atomic<int> setupChanges{0};
    output->setOnSetupChanged([&] { ++setupChanges; });

    testing::JackMIDIDump dump;
    const std::int32_t id = MIDIUniqueID::forPortName(dump.portName());
    ASSERT_TRUE(waitFor([&] { return output->isDestinationAvailable(id); })) << dump.portName();
    EXPECT_TRUE(waitFor([&] { return setupChanges.load() > 0; }));

    const auto listed = MIDIEndpointEnumerator::destinations(testing::testClientName() + "-list");
    const auto entry = std::find_if(listed.begin(), listed.end(),
                                    [&](const MIDIEndpointSummary& s) { return s.name == dump.portName(); });
    ASSERT_NE(entry, listed.end());
    EXPECT_EQ(entry->uniqueID, MIDIUniqueID::text(id));
    EXPECT_EQ(output->uniqueIDForEndpoint(entry->endpoint), id);

    // Timecode goes by endpoint, at once: the full frame, then the quarter frames of 0.1 s.
    const auto fullFrame = MTCGenerator::fullFrameMessage(3600, TimecodeFrameRate::fps25);
    std::vector<Bytes> expected{Bytes(fullFrame.begin(), fullFrame.end())};
    const std::int64_t firstQuarter = MTCGenerator::quarterFrameSerial(3600, TimecodeFrameRate::fps25);
    for (std::int64_t serial = firstQuarter; serial <= firstQuarter + 10; ++serial) {
        const auto quarter = MTCGenerator::quarterFrameMessage(serial, TimecodeFrameRate::fps25);
        expected.emplace_back(quarter.begin(), quarter.end());
    }
    MTCGenerator generator(output.get());
    generator.configure(TimecodeFrameRate::fps25, 3600);
    generator.setDestinationEndpoint(entry->endpoint);
    ListeningClient watch;
    std::vector<Bytes> received;
    bool xrun = true;
    for (int attempt = 0; attempt < 3 && xrun && received != expected; ++attempt) {
        const std::size_t before = dump.messages().size();
        const int xrunsBefore = watch.xruns();
        generator.setPlaying(true, 0, sampleRate);
        generator.process(0, 4800, sampleRate);
        const auto all = dump.waitForMessages(before + expected.size());
        received.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end());
        xrun = watch.xruns() != xrunsBefore;
    }
    if (received != expected && xrun) GTEST_SKIP() << "the test JACK server had xruns in every run";
    EXPECT_EQ(received, expected);

    const int changesBefore = setupChanges.load();
    dump.stop();
    EXPECT_TRUE(waitFor([&] { return !output->isDestinationAvailable(id); }));
    EXPECT_FALSE(output->send(id, 0x90, 60, 100, 3, 0));
    EXPECT_TRUE(waitFor([&] { return setupChanges.load() > changesBefore; }));
}

/// What one run of a track through the output brought to jack_midi_dump and when.
struct PlayedTrack {
    std::vector<Bytes> played;
    std::vector<double> lateness; // heard time − due time, nanoseconds
    std::vector<Bytes> afterwards;
    bool hadXrun = false;
};

/// Plays the events 0.2 s from now, waits for them, then seeks back to 0.1 s
/// with chase and panics.
PlayedTrack playTrack(const std::vector<ScheduledMIDIEvent>& events, std::size_t afterwardsCount) {
    PlayedTrack result;
    const auto output = openOutput();
    testing::JackMIDIDump dump;
    const std::int32_t id = MIDIUniqueID::forPortName(dump.portName());
    ListeningClient recorder; // hears what jack_midi_dump hears, at the same frames
    if (!output || !recorder.ready() || !waitFor([&] { return output->isDestinationAvailable(id); }) ||
        !recorder.listenAlongside(dump.portName(), testing::testClientName() + "-midi"))
        return result;

    MIDIScheduler scheduler(output.get());
    scheduler.loadEvents(events);
    scheduler.setDestinationID(MIDIUniqueID::text(id));
    const int xrunsBefore = recorder.xruns();
    const std::uint64_t start = HostClock::now() + 200'000'000;
    {
        const testing::AllocationCounter allocations;
        scheduler.process(0, 0.35, start, true);
        EXPECT_EQ(allocations.count(), 0u);
    }
    result.played = dump.waitForMessages(events.size());
    waitFor([&] { return recorder.count() >= events.size(); });
    for (std::size_t i = 0; i < std::min(recorder.count(), events.size()); ++i)
        result.lateness.push_back(static_cast<double>(recorder.heardAt(i)) -
                                  (static_cast<double>(start) + events[i].timeSeconds * 1e9));
    {
        const testing::AllocationCounter allocations;
        scheduler.seek(0.1, true);
        scheduler.silence(true);
        EXPECT_EQ(allocations.count(), 0u);
    }
    const auto all = dump.waitForMessages(events.size() + afterwardsCount);
    if (all.size() > events.size())
        result.afterwards.assign(all.begin() + static_cast<std::ptrdiff_t>(events.size()), all.end());
    result.hadXrun = recorder.xruns() != xrunsBefore;
    return result;
}

TEST(JackMIDIOutputTest, ScheduledNotesChaseSilenceAndPanicArriveWithTheirBytesAndInTime_Slow) {
    CADENZIO_REQUIRE_JACK_SERVER();
    const std::vector<ScheduledMIDIEvent> events{
        {0.00, {0xC0, 5}},       {0.00, {0xB0, 7, 100}}, {0.05, {0x99, 36, 100}}, {0.06, {0x89, 36, 0}},
        {0.10, {0x90, 60, 100}}, {0.15, {0xC0, 7}},      {0.20, {0x90, 64, 100}}, {0.20, {0xB0, 7, 50}},
        {0.25, {0xB0, 64, 127}}, {0.30, {0x80, 60, 0}},
    };
    // Seeking back to 0.1 s ends the note left sounding and lifts the pedal, and
    // brings back the volume and program of 0.1 s; the panic covers the channels used.
    const std::vector<Bytes> afterwards{
        {0x80, 64, 0},  {0xB0, 64, 0},  {0xB0, 7, 100}, {0xC0, 5},
        {0xB0, 120, 0}, {0xB0, 123, 0}, {0xB9, 120, 0}, {0xB9, 123, 0},
    };
    std::vector<Bytes> expected;
    for (const auto& event : events) expected.push_back(event.bytes);
    const double oneBuffer = bufferFrames / sampleRate * 1e9;
    const auto good = [&](const PlayedTrack& run) {
        return run.played == expected && run.afterwards == afterwards && run.lateness.size() == events.size() &&
               std::all_of(run.lateness.begin(), run.lateness.end(),
                           [&](double lateness) { return std::abs(lateness) <= oneBuffer; });
    };
    PlayedTrack run;
    for (int attempt = 0; attempt < 3 && (attempt == 0 || (run.hadXrun && !good(run))); ++attempt)
        run = playTrack(events, afterwards.size());
    if (!good(run) && run.hadXrun) GTEST_SKIP() << "the test JACK server had xruns in every run";

    EXPECT_EQ(run.played, expected);
    ASSERT_EQ(run.lateness.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) EXPECT_LE(std::abs(run.lateness[i]), oneBuffer) << i;
    EXPECT_EQ(run.afterwards, afterwards);
}

} // namespace
} // namespace cadenzio
