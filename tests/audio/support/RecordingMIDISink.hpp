// A MIDI sink for tests: keeps every message it is given, with its destination
// and time stamp, in storage reserved up front so that recording never allocates.
#pragma once

#include "audio/midi/MIDIEndpointSink.hpp"
#include "audio/midi/MIDIMessageSink.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

namespace cadenzio::testing {

using Bytes = std::vector<std::uint8_t>;

// Holds the bytes in a fixed array, so storing a message needs no heap memory. `count` says how
// many of them are valid and is at most 16.
struct SentMIDIMessage {
    std::int64_t destination = 0;
    std::array<std::uint8_t, 16> storage{};
    std::size_t count = 0;
    std::uint64_t hostTime = 0;

    Bytes bytes() const { return Bytes(storage.begin(), storage.begin() + static_cast<std::ptrdiff_t>(count)); }
};

// Both sending interfaces end in `record`, so their messages share one list in order of arrival.
// Nothing here locks: read or clear the list only while no other thread sends.
class RecordingMIDISink : public MIDIMessageSink, public MIDIEndpointSink {
public:
    RecordingMIDISink() { sent_.reserve(capacity); }

    bool send(std::int32_t destinationUniqueID, std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int length,
              std::uint64_t hostTime) override {
        const std::uint8_t bytes[] = {status, data1, data2};
        // The length is held to 1 to 3 bytes: 0 records the status byte alone, and 5 records all
        // three.
        record(destinationUniqueID, std::span(bytes, static_cast<std::size_t>(std::clamp(length, 1, 3))), hostTime);
        return true;
    }

    void sendTo(std::uint32_t endpoint, std::span<const std::uint8_t> bytes) override {
        // Endpoint 0 and empty messages leave no trace; the others get time stamp 0, as this
        // interface carries none.
        if (endpoint != 0 && !bytes.empty()) record(endpoint, bytes, 0);
    }

    bool isDestinationAvailable(std::int32_t uniqueID) const override { return connected.contains(uniqueID); }

    const std::vector<SentMIDIMessage>& sent() const { return sent_; }
    /// The bytes of every message so far, in order.
    std::vector<Bytes> sentBytes() const {
        std::vector<Bytes> all;
        for (const auto& message : sent_) all.push_back(message.bytes());
        return all;
    }
    // Clearing a vector keeps its capacity, so recording still does not allocate afterwards.
    void clear() { sent_.clear(); }

    // Filled by the test. It answers availability queries only; messages to other destinations are
    // recorded too.
    std::set<std::int32_t> connected;

private:
    static constexpr std::size_t capacity = 1 << 16;
    std::vector<SentMIDIMessage> sent_;

    void record(std::int64_t destination, std::span<const std::uint8_t> bytes, std::uint64_t hostTime) {
        // A full list drops further messages, since another push would reallocate.
        if (sent_.size() == capacity) return;
        // Longer messages are cut: of 20 bytes, the first 16 are kept and `count` is 16.
        SentMIDIMessage message{destination, {}, std::min(bytes.size(), std::size_t{16}), hostTime};
        std::copy_n(bytes.begin(), message.count, message.storage.begin());
        sent_.push_back(message);
    }
};

} // namespace cadenzio::testing
