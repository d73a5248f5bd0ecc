// Plays one MIDI track's messages in time with the audio: each render cycle hands
// it the time window its buffer covers and the host time that buffer is heard at,
// and it sends the messages due in the window, time-stamped to the host tick they
// are due at. It remembers the controller values it sent and the notes it left
// sounding, so that after a jump it can bring the destination to the state of the
// new position ("chase") and can silence what it left sounding.
//
// `process`, `seek` and `silence` run on the render thread and allocate nothing;
// loading and the destination setters may run on any thread. One lock serialises
// them, and every send happens under it so that messages leave in order (the
// sink's send never blocks).
#pragma once

#include "audio/midi/MIDIControllerState.hpp"
#include "audio/midi/MIDIMessageSink.hpp"
#include "audio/midi/PackedMIDIEvent.hpp"
#include "audio/midi/ScheduledMIDIEvent.hpp"

#include <array>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cadenzio {

class MIDIScheduler {
public:
    /// `output` (may be null) must outlive the scheduler.
    explicit MIDIScheduler(MIDIMessageSink* output);
    MIDIScheduler(const MIDIScheduler&) = delete;
    MIDIScheduler& operator=(const MIDIScheduler&) = delete;

    /// The messages of a Standard MIDI File sorted by time; empty when the file
    /// cannot be opened or read.
    static std::vector<ScheduledMIDIEvent> events(const std::filesystem::path& file);
    /// 1 to 3 bytes starting with a channel status (0x80 ... 0xEF): what a
    /// scheduler plays and a test send passes.
    static bool isShortChannelMessage(std::span<const std::uint8_t> bytes);
    /// Whether the file reads as a Standard MIDI File.
    static bool canLoadFile(const std::filesystem::path& file);

    /// Replaces the track's messages, keeping the short channel messages (1 to 3
    /// bytes starting with a status 0x80 ... 0xEF, at a time that is a number).
    /// Rewinds to the start and forgets what was sent; the destination and the
    /// sounding notes stay.
    void loadEvents(std::span<const ScheduledMIDIEvent> events);

    /// The destination's unique ID as decimal text ("-12", "+7"); absent, empty or
    /// anything that is not a 32-bit number means no destination.
    void setDestinationID(std::optional<std::string_view> text);
    /// The destination an endpoint reference of the MIDI output stands for; 0
    /// means no destination, and an endpoint the output cannot tell gives ID 0.
    void setDestination(std::uint32_t endpoint);
    bool hasDestination() const;
    /// A destination is set and the sink reports it connected.
    bool isDestinationAvailable() const;

    /// Sends every message before `windowEnd` that is not sent yet, stamped
    /// `hostTime` plus its offset from `windowStart` (late messages at `hostTime`;
    /// all at once when `hostTime` is 0). Nothing while not playing or without a
    /// destination or sink; the cursor then stands still.
    void process(double windowStart, double windowEnd, std::uint64_t hostTime, bool isPlaying);
    /// Sends now every message due at or before `timeSeconds`.
    void process(double timeSeconds, bool isPlaying);

    /// Silences the sounding notes, moves the cursor to the first message at or
    /// after `seconds` and, with `chase`, sends the controller, program and pitch
    /// bend values the messages before `seconds` leave that differ from those sent.
    void seek(double seconds, bool chase);

    /// Note-offs for every sounding note, the sustain pedal released where it was
    /// down and, with `panic`, all-sound-off and all-notes-off on every channel the
    /// track uses.
    void silence(bool panic);

private:
    struct State {
        std::vector<PackedMIDIEvent> events;
        std::size_t nextIndex = 0;
        std::optional<std::int32_t> destinationID;
        MIDIControllerState sent;
        std::uint16_t usedChannels = 0;
    };

    mutable std::mutex lock_;
    MIDIMessageSink* const sink_;
    State state_;
    /// Words 2c and 2c+1 hold the sounding notes 0 ... 63 and 64 ... 127 of channel c.
    std::array<std::uint64_t, 32> activeNoteBits_{};

    void setDestinationLocked(std::optional<std::int32_t> destination);
    void send(const PackedMIDIEvent& event, std::uint64_t hostTime);
    void trackNote(const PackedMIDIEvent& event);
    void silenceLocked(bool panic);
};

} // namespace cadenzio
