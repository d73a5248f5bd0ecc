/*
 * Plays a time-ordered list of short channel messages to one destination as playback windows pass.
 * loadEvents() packs and sorts the list, process() sends what falls due and advances nextIndex,
 * and seek() moves that index and can bring the destination's controllers up to date. Two records
 * make this work: state_.sent holds the controller values sent so far, and activeNoteBits_ holds
 * the notes still sounding, which silenceLocked() releases. lock_ guards the playback state, and
 * messages are sent while it is held.
 */
#include "audio/midi/MIDIScheduler.hpp"

#include "audio/midi/MIDIUniqueID.hpp"

#include "audio/midi/MIDIHostClock.hpp"
#include "audio/midi/MIDITimeline.hpp"
#include "audio/midi/StandardMIDIFile.hpp"
#include "core/io/AtomicFile.hpp"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace cadenzio {
namespace {

constexpr std::uint8_t sustainPedal = 64;
constexpr std::uint8_t allSoundOff = 120;
constexpr std::uint8_t allNotesOff = 123;

// Returns nullopt when the file is missing, unreadable or not parsed, which stays distinct from a
// readable file without events. canLoadFile() relies on that difference, while events() turns both
// into an empty list.
std::optional<std::vector<ScheduledMIDIEvent>> readFile(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    try {
        const auto content = readWholeFile(file);
        if (!content) return std::nullopt;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(content->data());
        return StandardMIDIFile::read({bytes, content->size()});
    } catch (const FileError&) {
        return std::nullopt;
    }
}

// An event with a NaN time must not get in: NaN < windowEnd is false, so process() would stop at
// it and never reach the events behind it.
bool isChannelMessage(const ScheduledMIDIEvent& event) {
    return MIDIScheduler::isShortChannelMessage(event.bytes) && !std::isnan(event.timeSeconds);
}

} // namespace

MIDIScheduler::MIDIScheduler(MIDIMessageSink* output) : sink_(output) {}

bool MIDIScheduler::isShortChannelMessage(std::span<const std::uint8_t> bytes) {
    // Status bytes 0x80 to 0xEF are the channel messages; system messages from 0xF0 and data
    // without a leading status byte are refused.
    return !bytes.empty() && bytes.size() <= 3 && bytes[0] >= 0x80 && bytes[0] <= 0xEF;
}

std::vector<ScheduledMIDIEvent> MIDIScheduler::events(const std::filesystem::path& file) {
    return readFile(file).value_or(std::vector<ScheduledMIDIEvent>{});
}

bool MIDIScheduler::canLoadFile(const std::filesystem::path& file) { return readFile(file).has_value(); }

void MIDIScheduler::loadEvents(std::span<const ScheduledMIDIEvent> events) {
    std::vector<PackedMIDIEvent> packed;
    std::uint16_t usedChannels = 0;
    for (const auto& event : events) {
        if (!isChannelMessage(event)) continue;
        const auto& b = event.bytes;
        packed.push_back({event.timeSeconds, b[0], b.size() > 1 ? b[1] : std::uint8_t{0},
                          b.size() > 2 ? b[2] : std::uint8_t{0}, static_cast<std::uint8_t>(b.size())});
        // One bit per channel, so an event on channel 9 sets 1 << 9 = 0x200. A panic uses the mask
        // to pick its channels.
        usedChannels |= static_cast<std::uint16_t>(1u << (b[0] & 0x0F));
    }
    packed = MIDITimeline::sorted(std::move(packed));

    // Packing and sorting are done before the lock is taken, so process() is held up only for the
    // swap and a few assignments.
    const std::lock_guard guard(lock_);
    state_.events.swap(packed);
    state_.nextIndex = 0;
    state_.sent = {};
    state_.usedChannels = usedChannels;
    // The old list is freed here, on the loading thread.
}

void MIDIScheduler::setDestinationID(std::optional<std::string_view> text) {
    const auto destination = MIDIUniqueID::parse(text);
    const std::lock_guard guard(lock_);
    setDestinationLocked(destination);
}

void MIDIScheduler::setDestination(std::uint32_t endpoint) {
    std::optional<std::int32_t> destination;
    // Endpoint 0 means no destination. Another endpoint that cannot be resolved yields ID 0, which
    // still counts as a destination in hasDestination().
    if (endpoint != 0) destination = sink_ ? sink_->uniqueIDForEndpoint(endpoint) : 0;
    const std::lock_guard guard(lock_);
    setDestinationLocked(destination);
}

void MIDIScheduler::setDestinationLocked(std::optional<std::int32_t> destination) {
    // Setting the same destination again keeps the record of sent values. A different one has
    // received none of them, so the record is emptied and the next chase sends everything.
    if (destination == state_.destinationID) return;
    state_.destinationID = destination;
    state_.sent = {};
}

bool MIDIScheduler::hasDestination() const {
    const std::lock_guard guard(lock_);
    return state_.destinationID.has_value();
}

bool MIDIScheduler::isDestinationAvailable() const {
    std::optional<std::int32_t> destination;
    {
        const std::lock_guard guard(lock_);
        destination = state_.destinationID;
    }
    // The ID was copied under the lock, and the sink is asked after its release.
    return destination && sink_ && sink_->isDestinationAvailable(*destination);
}

void MIDIScheduler::process(double windowStart, double windowEnd, std::uint64_t hostTime, bool isPlaying) {
    if (!isPlaying) return;
    const std::lock_guard guard(lock_);
    if (!state_.destinationID || !sink_) return;
    const auto& events = state_.events;
    // The window's end is exclusive, so an event exactly on the border goes out with the next
    // window. nextIndex only moves forward here, so no event is sent twice without a seek or a new
    // load.
    while (state_.nextIndex < events.size() && events[state_.nextIndex].timeSeconds < windowEnd) {
        const PackedMIDIEvent& event = events[state_.nextIndex++];
        // A host time of 0 means now and is passed on as it is. Otherwise an event at 2.25 in a
        // window starting at 2.0 is due 250,000,000 ticks after hostTime, and an event older than
        // the window is due at hostTime itself.
        const std::uint64_t stamp =
            hostTime == 0 ? 0 : hostTime + MIDIHostClock::ticks(std::fmax(event.timeSeconds - windowStart, 0));
        send(event, stamp);
        state_.sent.remember(event.status, event.data1, event.data2);
        trackNote(event);
    }
}

void MIDIScheduler::process(double timeSeconds, bool isPlaying) {
    // The end is the next larger double, so the half-open window still includes an event exactly
    // at timeSeconds.
    process(timeSeconds, std::nextafter(timeSeconds, std::numeric_limits<double>::infinity()), 0, isPlaying);
}

void MIDIScheduler::seek(double seconds, bool chase) {
    {
        const std::lock_guard guard(lock_);
        // Held notes are released before the index moves, because their note-offs may lie in the
        // stretch that is skipped.
        silenceLocked(false);
    }
    const std::lock_guard guard(lock_);
    state_.nextIndex = MIDITimeline::firstIndex(seconds, state_.events);
    if (!chase || !state_.destinationID || !sink_) return;
    const auto target = MIDIControllerState::state(seconds, state_.events);
    // Only differences go out: a program already sent with the same number is not repeated.
    target.messages(state_.sent, [this](const PackedMIDIEvent& message) { send(message, 0); });
    // Values that the target lacks drop out of the record, so a later chase that needs one sends
    // it again.
    state_.sent = target;
}

void MIDIScheduler::silence(bool panic) {
    const std::lock_guard guard(lock_);
    silenceLocked(panic);
}

// The caller must hold lock_ and have checked the sink and the destination, as both are
// dereferenced here.
void MIDIScheduler::send(const PackedMIDIEvent& event, std::uint64_t hostTime) {
    sink_->send(*state_.destinationID, event.status, event.data1, event.data2, event.length, hostTime);
}

void MIDIScheduler::trackNote(const PackedMIDIEvent& event) {
    const int kind = event.status & 0xF0;
    if (kind != 0x80 && kind != 0x90) return;
    // Each channel has two 64-bit words, for notes 0 to 63 and 64 to 127. Note 69 on channel 2
    // goes to word 2 * 2 + 1 = 5, bit 69 & 63 = 5.
    const std::size_t word = (event.status & 0x0Fu) * 2 + ((event.data1 & 0x7Fu) >> 6);
    const std::uint64_t bit = std::uint64_t{1} << (event.data1 & 63u);
    // A note-on with velocity 0 is a note-off in MIDI, so it clears the bit.
    if (kind == 0x90 && event.data2 > 0)
        activeNoteBits_[word] |= bit;
    else
        activeNoteBits_[word] &= ~bit;
}

// Needs lock_ held. The records can be cleared without a destination, but messages go out only
// with one.
void MIDIScheduler::silenceLocked(bool panic) {
    if (state_.destinationID && sink_) {
        for (int channel = 0; channel < 16; ++channel) {
            const auto c = static_cast<std::uint8_t>(channel);
            for (int half = 0; half < 2; ++half)
                for (std::uint64_t bits = activeNoteBits_[static_cast<std::size_t>(2 * channel + half)]; bits != 0;
                     bits &= bits - 1) {
                    // Reverses the packing of trackNote(): bit 5 in the upper half gives 64 + 5 =
                    // 69. The loop step clears the lowest set bit, so it runs once per sounding
                    // note.
                    const auto note = static_cast<std::uint8_t>(64 * half + std::countr_zero(bits));
                    send({0, static_cast<std::uint8_t>(0x80 | c), note, 0, 3}, 0);
                }
            const MIDIControllerState::Key sustain{channel, 0xB0, sustainPedal};
            // A pedal value of 64 or more means down; notes would ring on under it despite their
            // note-offs.
            if (const auto pedal = state_.sent.value(sustain); pedal && pedal->data2 > 63) {
                send({0, static_cast<std::uint8_t>(0xB0 | c), sustainPedal, 0, 3}, 0);
                // Recording the release lets the chase in seek() press the pedal again: a target
                // value of 127 differs from the stored 0.
                state_.sent.set(sustain, {sustainPedal, 0});
            }
            // A panic reaches only channels that the loaded events use.
            if (panic && (state_.usedChannels >> channel & 1u)) {
                send({0, static_cast<std::uint8_t>(0xB0 | c), allSoundOff, 0, 3}, 0);
                send({0, static_cast<std::uint8_t>(0xB0 | c), allNotesOff, 0, 3}, 0);
            }
        }
    }
    activeNoteBits_.fill(0);
}

} // namespace cadenzio
