// The controller, program and pitch-bend values a MIDI destination holds per
// channel: what a scheduler has sent, or what a track's messages before a time
// imply. Fixed storage, so remembering and comparing never allocate.
#pragma once

#include "audio/midi/PackedMIDIEvent.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace cadenzio {

class MIDIControllerState {
public:
    /// A remembered value: control change `number` (0 ... 119), program change or
    /// pitch bend (`number` 0) on a channel 0 ... 15.
    struct Key {
        int channel = 0;
        std::uint8_t kind = 0xB0; ///< 0xB0, 0xC0 or 0xE0
        std::uint8_t number = 0;

        bool operator==(const Key&) const = default;
    };
    /// Controller number and value; program and 0; pitch bend LSB and MSB.
    struct Value {
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0;

        bool operator==(const Value&) const = default;
    };

    std::optional<Value> value(Key key) const noexcept;
    void set(Key key, Value value) noexcept;

    /// Remembers a sent message when it is a control change below 120, a program
    /// change or a pitch bend; ignores every other message.
    void remember(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) noexcept;

    /// The last value of each key among the events before `seconds`.
    static MIDIControllerState state(double seconds, std::span<const PackedMIDIEvent> events) noexcept;

    /// Calls `emit(PackedMIDIEvent)` for each value of this state that `previous`
    /// lacks or holds differently (time 0), by channel; within a channel bank
    /// select (controllers 0 and 32) first, then the other controllers, pitch bend,
    /// and the program change last.
    template <class Emit>
    void messages(const MIDIControllerState& previous, Emit&& emit) const {
        for (int channel = 0; channel < 16; ++channel)
            for (int slot : slotOrder) {
                const Slot& mine = slots_[index(channel, slot)];
                if (!mine.present || mine == previous.slots_[index(channel, slot)]) continue;
                emit(message(channel, slot, mine));
            }
    }

    bool operator==(const MIDIControllerState&) const = default;

private:
    struct Slot {
        bool present = false;
        std::uint8_t data1 = 0;
        std::uint8_t data2 = 0;

        bool operator==(const Slot&) const = default;
    };
    /// Slots per channel: controllers 0 ... 119, then pitch bend, then program change.
    static constexpr int pitchBendSlot = 120;
    static constexpr int programSlot = 121;
    static constexpr int slotsPerChannel = 122;
    static const std::array<int, slotsPerChannel> slotOrder;

    std::array<Slot, 16 * slotsPerChannel> slots_{};

    static std::size_t index(int channel, int slot) {
        return static_cast<std::size_t>(channel * slotsPerChannel + slot);
    }
    static std::optional<std::size_t> indexOf(Key key) noexcept;
    static PackedMIDIEvent message(int channel, int slot, const Slot& value) noexcept;
};

} // namespace cadenzio
