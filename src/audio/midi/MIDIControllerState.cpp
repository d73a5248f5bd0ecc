/*
 * Keeps the last value of each controller below 120, the program and the pitch bend per channel in
 * one flat array of slots, and turns slots back into messages. remember() files raw messages,
 * value() and set() reach the same slots through a checked key, and state() builds a whole state
 * by replaying events. slotOrder fixes the sequence in which the header's messages() emits the
 * differences between two states.
 */
#include "audio/midi/MIDIControllerState.hpp"

namespace cadenzio {
namespace {

// The order runs 0, 32, 1, 2 and so on to 119, then 120 and 121, so 2 + 118 + 2 entries fill the
// array with each slot once. A bank select takes effect with the next program change, so both bank
// bytes must precede it.
constexpr std::array<int, 122> makeSlotOrder() {
    std::array<int, 122> order{};
    std::size_t next = 0;
    order[next++] = 0;
    order[next++] = 32;
    for (int controller = 1; controller < 120; ++controller)
        if (controller != 32) order[next++] = controller;
    order[next++] = 120; // pitch bend
    order[next++] = 121; // program change
    return order;
}

} // namespace

const std::array<int, MIDIControllerState::slotsPerChannel> MIDIControllerState::slotOrder = makeSlotOrder();

std::optional<std::size_t> MIDIControllerState::indexOf(Key key) noexcept {
    if (key.channel < 0 || key.channel > 15) return std::nullopt;
    switch (key.kind) {
    case 0xB0:
        if (key.number >= 120) return std::nullopt;
        return index(key.channel, key.number);
    // The program has one slot per channel, so only number 0 is valid; on channel 2 it lies at 2 *
    // 122 + 121 = 365.
    case 0xC0: return key.number == 0 ? std::optional(index(key.channel, programSlot)) : std::nullopt;
    case 0xE0: return key.number == 0 ? std::optional(index(key.channel, pitchBendSlot)) : std::nullopt;
    default: return std::nullopt;
    }
}

std::optional<MIDIControllerState::Value> MIDIControllerState::value(Key key) const noexcept {
    const auto i = indexOf(key);
    if (!i || !slots_[*i].present) return std::nullopt;
    return Value{slots_[*i].data1, slots_[*i].data2};
}

void MIDIControllerState::set(Key key, Value value) noexcept {
    // An invalid key is ignored. For a controller, data1 must repeat key.number, because message()
    // takes the controller number from data1.
    if (const auto i = indexOf(key)) slots_[*i] = {true, value.data1, value.data2};
}

void MIDIControllerState::remember(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept {
    const int channel = status & 0x0F;
    switch (status & 0xF0) {
    case 0xB0:
        if (data1 < 120) slots_[index(channel, data1)] = {true, data1, data2};
        break;
    case 0xC0: slots_[index(channel, programSlot)] = {true, data1, 0}; break;
    case 0xE0: slots_[index(channel, pitchBendSlot)] = {true, data1, data2}; break;
    default: break;
    }
}

MIDIControllerState MIDIControllerState::state(double seconds, std::span<const PackedMIDIEvent> events) noexcept {
    MIDIControllerState state;
    for (const auto& e : events) {
        // Stopping at the first event not before `seconds` needs events in time order; an event
        // exactly at `seconds` is left out.
        if (!(e.timeSeconds < seconds)) break;
        state.remember(e.status, e.data1, e.data2);
    }
    return state;
}

PackedMIDIEvent MIDIControllerState::message(int channel, int slot, const Slot& value) noexcept {
    const auto status = [channel](int kind) { return static_cast<std::uint8_t>(kind | channel); };
    if (slot == programSlot) return {0, status(0xC0), value.data1, 0, 2};
    if (slot == pitchBendSlot) return {0, status(0xE0), value.data1, value.data2, 3};
    return {0, status(0xB0), value.data1, value.data2, 3};
}

} // namespace cadenzio
