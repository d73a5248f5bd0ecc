// The one MIDI output through which every MIDI message of the system leaves the
// computer: scheduled MIDI of the tracks, MIDI timecode and test messages. It
// keeps a table from destination unique IDs to endpoints that follows the MIDI
// setup, and sends short messages at a host time.
//
// Sends come from the render thread and the main thread. One short lock guards
// the table and every send; a send only hands the message to the back end,
// which never blocks, so the lock is never held across a wait. Schedulers and
// timecode generators send while holding their own lock: always theirs first,
// then this one.
#pragma once

#include "audio/midi/MIDIBackEnd.hpp"
#include "audio/midi/MIDIEndpointSink.hpp"
#include "audio/midi/MIDIMessageSink.hpp"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace cadenzio {

class MIDIOutput final : public MIDIMessageSink, public MIDIEndpointSink {
public:
    /// Connects to the system's MIDI (JACK, else the ALSA sequencer) and fills
    /// the destination table; throws `MIDIOutputError`.
    MIDIOutput();
    /// The same on a back end of the caller's choice.
    explicit MIDIOutput(std::unique_ptr<MIDIBackEnd> backEnd);
    ~MIDIOutput() override;
    MIDIOutput(const MIDIOutput&) = delete;
    MIDIOutput& operator=(const MIDIOutput&) = delete;

    /// One message of `length` bytes (clamped to 1 ... 3) to the destination with
    /// that unique ID, due at `hostTime` (0: now). False when the table lacks the
    /// ID or the message was refused.
    bool send(std::int32_t destinationUniqueID, std::uint8_t status, std::uint8_t data1, std::uint8_t data2, int length,
              std::uint64_t hostTime) override;
    /// All the bytes as one message, now, to an endpoint of the table; nothing for
    /// endpoint 0, no bytes or an unknown endpoint. Reports nothing.
    void sendTo(std::uint32_t endpoint, std::span<const std::uint8_t> bytes) override;
    /// Whether the table holds the ID.
    bool isDestinationAvailable(std::int32_t uniqueID) const override;
    /// The unique ID of an endpoint in the table; 0 when the table lacks it.
    std::int32_t uniqueIDForEndpoint(std::uint32_t endpoint) const override;

    /// Rebuilds the table from the system's current destinations.
    void refreshDestinations();

    /// Called after the table was rebuilt because the MIDI setup changed its
    /// destinations, on the back end's thread and outside every lock of the output.
    std::function<void()> onSetupChanged() const;
    void setOnSetupChanged(std::function<void()> handler);

private:
    struct Destination {
        std::int32_t uniqueID = 0;
        std::uint32_t route = 0;
    };
    struct Table {
        std::map<std::int32_t, std::uint32_t> routeByUniqueID;
        std::map<std::uint32_t, Destination> byEndpoint;
    };

    const std::unique_ptr<MIDIBackEnd> backEnd_;
    mutable std::mutex lock_;
    Table table_;

    /// Serialises rebuilding the table; never taken while `lock_` is held.
    std::mutex refreshLock_;
    std::vector<MIDIDestinationPort> listed_;

    mutable std::mutex handlerLock_;
    std::function<void()> onSetupChanged_;

    /// Rebuilds the table; true when the listed destinations changed.
    bool rebuild();
    void setupChanged();
};

} // namespace cadenzio
