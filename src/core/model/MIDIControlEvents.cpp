/*
 * Converts between event lists and timed messages in both directions. Going out, the messages of
 * all events are gathered and then merged by time. Coming in, messages are put in time order
 * first, because the builder passes over them once and ties each to what came before it: a
 * note-off to its open note, a program change to a pending bank select. The builder remembers both
 * by index into its event list, so removing an event means correcting the remembered indices.
 */
#include "core/model/MIDIControlEvents.hpp"

#include "core/foundation/Clamping.hpp"
#include "core/text/Format.hpp"

#include <algorithm>
#include <map>

namespace cadenzio::MIDIControlEvents {
namespace {

using Kind = MIDIControlEvent::Kind;

// The length given to every new event; a note whose note-off never arrives keeps it.
constexpr double kDefaultNoteLength = 0.2;
constexpr double kShortestNote = 0.01;
// Wider than the 2 ms lead used when an event is sent, so a bank select and program change sent by
// one event fold back into one.
constexpr double kBankSelectWindow = 0.02;

bool earlier(const TimedMIDIMessage& a, const TimedMIDIMessage& b) { return a.timeSeconds < b.timeSeconds; }

// The index locates the control change already in the event list, so that it can be removed if a
// program change absorbs it.
struct PendingBankSelect {
    std::size_t eventIndex;
    double timeSeconds;
    int value;
};

/// Reads a file's messages into events, tracking open notes and bank selects that
/// may still fold into a program change.
class FileEventBuilder {
public:
    void add(const TimedMIDIMessage& message) {
        const auto& bytes = message.bytes;
        // Only channel messages pass, which is what lets the low four bits be read as a channel
        // below: 0x93 is a note-on for channel 4.
        if (bytes.empty() || bytes[0] < 0x80 || bytes[0] >= 0xF0) return;
        const int status = bytes[0] & 0xF0;
        const int channel = (bytes[0] & 0x0F) + 1;
        // A missing data byte reads as 0, so a note-on cut off after its note number counts as a
        // note-off.
        const int d1 = std::min<int>(bytes.size() > 1 ? bytes[1] : 0, 127);
        const int d2 = std::min<int>(bytes.size() > 2 ? bytes[2] : 0, 127);
        const double t = atLeast(message.timeSeconds, 0);
        switch (status) {
        case 0xB0:
            append(t, Kind::controlChange, channel, d1, d2);
            // Must follow the append, as the index is that of the event just added. A second bank
            // select on the channel takes over as the pending one, and the earlier one stays in
            // the list as a plain control change.
            if (d1 == 0) pendingBanks_[channel] = {events_.size() - 1, t, d2};
            break;
        // The bank is taken while the arguments are evaluated, so the old control change is gone
        // before the program change is added at the end.
        case 0xC0: append(t, Kind::programChange, channel, d1, 0, takeBankSelect(channel, t)); break;
        case 0x90:
        case 0x80:
            if (status == 0x90 && d2 > 0) {
                append(t, Kind::note, channel, d1, d2);
                // If the same note starts again while still open, the newer one takes the entry
                // and the earlier keeps the default length.
                openNotes_[noteKey(d1, channel)] = events_.size() - 1;
            } else {
                endNote(d1, channel, t);
            }
            break;
        // Reverses the split made when sending: bytes 0 and 64 give 8192.
        case 0xE0: append(t, Kind::pitchBend, channel, d1 + 128 * d2, 0); break;
        case 0xA0:
        case 0xD0: append(t, Kind::raw, channel, 0, 0, std::nullopt, bytes); break;
        default: break;
        }
    }

    std::vector<MIDIControlEvent> take() { return std::move(events_); }

private:
    std::vector<MIDIControlEvent> events_;
    std::map<int, std::size_t> openNotes_;
    std::map<int, PendingBankSelect> pendingBanks_;

    // Notes are below 128, so each pair of note and channel has its own key: note 60 on channel 2
    // gives 316.
    static int noteKey(int note, int channel) { return note + 128 * channel; }

    void append(double t, Kind kind, int channel, int data1, int data2, std::optional<int> bankMSB = std::nullopt,
                std::optional<std::vector<std::uint8_t>> rawBytes = std::nullopt) {
        events_.emplace_back(Uuid::random(), t, kind, channel, data1, data2, kDefaultNoteLength, bankMSB,
                             std::move(rawBytes));
    }

    /// The bank of a bank select pending on the channel less than the window before
    /// `t`, whose control change leaves the list; none otherwise.
    std::optional<int> takeBankSelect(int channel, double t) {
        const auto pending = pendingBanks_.find(channel);
        if (pending == pendingBanks_.end() || !(t - pending->second.timeSeconds < kBankSelectWindow))
            return std::nullopt;
        // Copied because erasing the map entry invalidates the iterator, while the index and value
        // are still needed.
        const PendingBankSelect bank = pending->second;
        pendingBanks_.erase(pending);
        events_.erase(events_.begin() + static_cast<std::ptrdiff_t>(bank.eventIndex));
        // Events behind the removed one move down a place. If event 2 is removed, a note open at
        // index 3 is found at 2 from then on; without this its note-off would set the length of
        // another event.
        for (auto& [key, index] : openNotes_)
            if (index > bank.eventIndex) --index;
        for (auto& [key, other] : pendingBanks_)
            if (other.eventIndex > bank.eventIndex) --other.eventIndex;
        return bank.value;
    }

    void endNote(int note, int channel, double t) {
        const auto open = openNotes_.find(noteKey(note, channel));
        if (open == openNotes_.end()) return;
        MIDIControlEvent& event = events_[open->second];
        openNotes_.erase(open);
        // A note-off at the very time of its note-on gives 0.01 s instead of 0.
        event.lengthSeconds = std::max(t - event.timeSeconds, kShortestNote);
    }
};

} // namespace

std::vector<TimedMIDIMessage> wireMessages(std::span<const MIDIControlEvent> events) {
    std::vector<TimedMIDIMessage> messages;
    for (const auto& event : events) {
        auto own = event.wireMessages();
        messages.insert(messages.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    }
    // Needed even when the events are in time order, since the end of a long note can fall after
    // the start of later events.
    std::stable_sort(messages.begin(), messages.end(), earlier);
    return messages;
}

std::vector<MIDIControlEvent> fromFile(std::span<const TimedMIDIMessage> messages) {
    // Pointers are sorted instead of messages, which leaves the caller's span unchanged and avoids
    // copying the byte vectors.
    std::vector<const TimedMIDIMessage*> ordered;
    ordered.reserve(messages.size());
    for (const auto& message : messages) ordered.push_back(&message);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TimedMIDIMessage* a, const TimedMIDIMessage* b) { return earlier(*a, *b); });
    FileEventBuilder builder;
    for (const auto* message : ordered) builder.add(*message);
    return builder.take();
}

std::string nameOfNote(int note) {
    static constexpr std::string_view kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    const int n = std::clamp(note, 0, 127);
    // For note 70, 70 % 12 = 10 picks "A#" and 70 / 12 - 2 = 3 is the octave, giving "A#3".
    return format("%@%d", {kNames[n % 12], n / 12 - 2});
}

} // namespace cadenzio::MIDIControlEvents
