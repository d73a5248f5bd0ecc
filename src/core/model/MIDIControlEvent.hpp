// One MIDI message a MIDI track sends while the song plays: a program change
// (with an optional bank select), a control change, a note with its length, a
// pitch bend or a raw message. Making an event normalizes its values into the
// MIDI ranges; decoding stores them as read.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/TimedMIDIMessage.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace cadenzio {

struct MIDIControlEvent {
    class Kind {
    public:
        enum Value : std::uint8_t { programChange, controlChange, note, pitchBend, raw };

        constexpr Kind(Value value) : value_(value) {}

        /// Every kind, in declaration order.
        static std::span<const Kind> allCases();
        /// The case name: "programChange", "controlChange", "note", "pitchBend", "raw".
        std::string_view rawValue() const;

        constexpr operator Value() const { return value_; }

    private:
        Value value_;
    };

    /// Normalizes: a time below 0 (or NaN) becomes 0; the channel is kept within
    /// 1 ... 16; data values as `clamp` gives them; the length is at least 0.01 s;
    /// a bank is kept within 0 ... 127.
    MIDIControlEvent(Uuid id, double timeSeconds, Kind kind, int channel, int data1, int data2, double lengthSeconds,
                     std::optional<int> bankMSB = std::nullopt,
                     std::optional<std::vector<std::uint8_t>> rawBytes = std::nullopt);

    Uuid id;
    /// Time on the track's timeline, in seconds.
    double timeSeconds;
    Kind kind;
    /// MIDI channel as users count it, 1 ... 16; the wire carries channel - 1.
    int channel;
    /// Program, controller or note number; the 14-bit value of a pitch bend.
    int data1;
    /// Controller value or velocity; 0 for a pitch bend.
    int data2;
    /// Note length; kept for every kind.
    double lengthSeconds;
    /// Bank select sent before a program change.
    std::optional<int> bankMSB;
    /// The complete message of a raw event.
    std::optional<std::vector<std::uint8_t>> rawBytes;

    /// A value clamped for a data field of the kind (`field` 1 is data1, any other
    /// number data2): 0 ... 127, but 0 ... 16383 for data1 of a pitch bend and
    /// always 0 for its data2.
    static int clamp(int value, Kind kind, int field);

    /// The timed messages the event sends, in order. The values are normalized
    /// first, so every data byte of a message is below 0x80 whatever was stored;
    /// raw bytes go out as they are.
    std::vector<TimedMIDIMessage> wireMessages() const;

    bool operator==(const MIDIControlEvent&) const = default;

private:
    friend struct JsonCodec<MIDIControlEvent>;
    MIDIControlEvent() : timeSeconds(0), kind(Kind::raw), channel(1), data1(0), data2(0), lengthSeconds(0.01) {}
};

template <>
struct JsonCodec<MIDIControlEvent::Kind> {
    static JsonValue encode(MIDIControlEvent::Kind kind);
    static MIDIControlEvent::Kind decode(const JsonReader& reader);
};

template <>
struct JsonCodec<MIDIControlEvent> {
    static JsonValue encode(const MIDIControlEvent& event);
    static MIDIControlEvent decode(const JsonReader& reader);
};

} // namespace cadenzio
