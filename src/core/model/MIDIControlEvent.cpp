/*
 * Turns one event into the timed MIDI messages it sends, and carries it to and from JSON. The
 * constructor and wireMessages share the same small normalizing functions, while decoding goes
 * around them and fills the fields directly. For that reason wireMessages normalizes again, on
 * local copies: the stored fields stay untouched, and writing a decoded event back gives the
 * values that were read.
 */
#include "core/model/MIDIControlEvent.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/json/JsonCoding.hpp"

namespace cadenzio {
namespace {

using Kind = MIDIControlEvent::Kind;

constexpr Kind kAllCases[] = {Kind::programChange, Kind::controlChange, Kind::note, Kind::pitchBend, Kind::raw};

constexpr std::pair<Kind, std::string_view> kRawValues[] = {
    {Kind::programChange, "programChange"},
    {Kind::controlChange, "controlChange"},
    {Kind::note, "note"},
    {Kind::pitchBend, "pitchBend"},
    {Kind::raw, "raw"},
};
constexpr JsonRawEnum<Kind> kRaw{kRawValues, "Kind"};

/// The program change follows its bank select by this much.
constexpr double kBankSelectLead = 0.002;
// Keeps a note-off later than its note-on even when the length is 0 or negative, so sorting by
// time cannot put the end of a note before its start.
constexpr double kShortestLength = 0.01;

double normalizedTime(double seconds) { return atLeast(seconds, 0); }
int normalizedChannel(int channel) { return std::clamp(channel, 1, 16); }
double normalizedLength(double seconds) { return atLeast(seconds, kShortestLength); }
int dataByte(int value) { return std::clamp(value, 0, 127); }

std::uint8_t byte(int value) { return static_cast<std::uint8_t>(value); }

} // namespace

std::span<const Kind> Kind::allCases() { return kAllCases; }

std::string_view Kind::rawValue() const { return kRaw.text(*this); }

// Inside the initializers the names mean the parameters, so clamp sees the kind passed in,
// whatever the order of the members. A pitch bend made with data1 20000 and data2 5 stores 16383
// and 0; a control change with data1 200 stores 127.
MIDIControlEvent::MIDIControlEvent(Uuid id, double timeSeconds, Kind kind, int channel, int data1, int data2,
                                   double lengthSeconds, std::optional<int> bankMSB,
                                   std::optional<std::vector<std::uint8_t>> rawBytes)
    : id(id), timeSeconds(normalizedTime(timeSeconds)), kind(kind), channel(normalizedChannel(channel)),
      data1(clamp(data1, kind, 1)), data2(clamp(data2, kind, 2)), lengthSeconds(normalizedLength(lengthSeconds)),
      bankMSB(bankMSB ? std::optional<int>(dataByte(*bankMSB)) : std::nullopt), rawBytes(std::move(rawBytes)) {}

int MIDIControlEvent::clamp(int value, Kind kind, int field) {
    if (kind == Kind::pitchBend) return field == 1 ? std::clamp(value, 0, 16383) : 0;
    return dataByte(value);
}

std::vector<TimedMIDIMessage> MIDIControlEvent::wireMessages() const {
    // Stored values may come from a file and lie outside the MIDI ranges: normalize
    // them as the initializer does, so that no data byte reaches 0x80.
    const double t = normalizedTime(timeSeconds);
    // The low four bits of a status byte hold the channel counted from 0: channel 10 gives c = 9,
    // and its note-on starts with 0x99.
    const int c = normalizedChannel(channel) - 1;
    const int d1 = clamp(data1, kind, 1);
    const int d2 = clamp(data2, kind, 2);
    switch (kind) {
    case Kind::programChange:
        // Controller 0 selects the bank and has to arrive before the program change it applies to;
        // the 2 ms gap keeps the two in order once they are sorted among other messages.
        if (bankMSB)
            return {{t, {byte(0xB0 + c), 0, byte(dataByte(*bankMSB))}},
                    {t + kBankSelectLead, {byte(0xC0 + c), byte(d1)}}};
        return {{t, {byte(0xC0 + c), byte(d1)}}};
    case Kind::controlChange: return {{t, {byte(0xB0 + c), byte(d1), byte(d2)}}};
    case Kind::note:
        // A note-on with velocity 0 means note-off in MIDI, so a stored velocity of 0 goes out as
        // 1 and the note still sounds.
        return {{t, {byte(0x90 + c), byte(d1), byte(std::max(d2, 1))}},
                {t + normalizedLength(lengthSeconds), {byte(0x80 + c), byte(d1), 0}}};
    // The 14-bit value is split into two 7-bit bytes, low part first: 8192, the centre, becomes 0
    // and 64, and 16383 becomes 127 and 127.
    case Kind::pitchBend: return {{t, {byte(0xE0 + c), byte(d1 & 0x7F), byte((d1 >> 7) & 0x7F)}}};
    case Kind::raw:
        // A raw event without bytes sends nothing, so no empty message reaches the list.
        if (rawBytes && !rawBytes->empty()) return {{t, *rawBytes}};
        return {};
    }
    return {};
}

JsonValue JsonCodec<Kind>::encode(Kind kind) { return kRaw.encode(kind); }

Kind JsonCodec<Kind>::decode(const JsonReader& reader) { return kRaw.decode(reader); }

JsonValue JsonCodec<MIDIControlEvent>::encode(const MIDIControlEvent& event) {
    return JsonObjectWriter()
        .put("id", event.id)
        .put("timeSeconds", event.timeSeconds)
        .put("kind", event.kind)
        .put("channel", event.channel)
        .put("data1", event.data1)
        .put("data2", event.data2)
        .put("lengthSeconds", event.lengthSeconds)
        .put("bankMSB", event.bankMSB)
        .put("rawBytes", event.rawBytes)
        .take();
}

MIDIControlEvent JsonCodec<MIDIControlEvent>::decode(const JsonReader& reader) {
    // The private default constructor skips normalization, so values outside the ranges survive
    // loading: a stored channel of 17 stays 17 here and is sent on channel 16.
    MIDIControlEvent event;
    event.id = reader.required<Uuid>("id");
    event.timeSeconds = reader.required<double>("timeSeconds");
    event.kind = reader.required<Kind>("kind");
    event.channel = reader.required<int>("channel");
    event.data1 = reader.required<int>("data1");
    event.data2 = reader.required<int>("data2");
    event.lengthSeconds = reader.required<double>("lengthSeconds");
    event.bankMSB = reader.optional<int>("bankMSB");
    event.rawBytes = reader.optional<std::vector<std::uint8_t>>("rawBytes");
    return event;
}

} // namespace cadenzio
