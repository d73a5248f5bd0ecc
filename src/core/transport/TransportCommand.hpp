// One request that drives playback: from the menu, the keyboard, the views or a
// paired remote device. A plain value of one of 26 cases, each with its payload;
// coded as JSON as an object with the one key of its case name, compared by value
// and filtered by the role of a sending device.
#pragma once

#include "core/automation/AutomatableParameter.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/foundation/VariantTraits.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/GroupOutputLayout.hpp"
#include "core/model/NetworkSettings.hpp"
#include "core/model/PlaylistAdvanceMode.hpp"
#include "core/transport/FadeOutEnd.hpp"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace cadenzio {

class TransportCommand {
public:
    /// Start or resume playback of the current song.
    struct Play {
        friend bool operator==(const Play&, const Play&) = default;
    };
    /// Stop producing sound and keep the position.
    struct Pause {
        friend bool operator==(const Pause&, const Pause&) = default;
    };
    /// Stop and return to the start of the current song's play region.
    struct Stop {
        friend bool operator==(const Stop&, const Stop&) = default;
    };
    /// Play the item that plays next from the start of its play region.
    struct CueNext {
        friend bool operator==(const CueNext&, const CueNext&) = default;
    };
    /// Move the play position, in frames on the scale of the snapshot's position.
    struct SeekSamplePosition {
        std::int64_t samplePosition = 0;
        friend bool operator==(const SeekSamplePosition&, const SeekSamplePosition&) = default;
    };
    /// Make the item at this index of the active playlist the current song.
    struct LoadPlaylistIndex {
        std::int64_t index = 0;
        friend bool operator==(const LoadPlaylistIndex&, const LoadPlaylistIndex&) = default;
    };
    struct SetMasterVolume {
        double volume = 1;
        friend bool operator==(const SetMasterVolume&, const SetMasterVolume&) = default;
    };
    /// Stop everything at once and silence every output, MIDI included.
    struct Panic {
        friend bool operator==(const Panic&, const Panic&) = default;
    };
    /// Change the mix of one track of the current song; an absent value stays as it is.
    struct UpdateTrackMix {
        Uuid trackID;
        std::optional<double> volume;
        std::optional<double> pan;
        std::optional<bool> isMuted;
        friend bool operator==(const UpdateTrackMix&, const UpdateTrackMix&) = default;
    };
    /// Change the mix of one output group; an absent value stays as it is.
    struct UpdateGroupMix {
        Uuid groupID;
        std::optional<double> volume;
        std::optional<double> pan;
        std::optional<bool> isMuted;
        friend bool operator==(const UpdateGroupMix&, const UpdateGroupMix&) = default;
    };
    struct AssignTrackGroup {
        Uuid trackID;
        Uuid groupID;
        friend bool operator==(const AssignTrackGroup&, const AssignTrackGroup&) = default;
    };
    /// Route a group to consecutive output channels from a first one.
    struct UpdateGroupRouting {
        Uuid groupID;
        std::int64_t outputChannelStart = 0;
        GroupOutputLayout outputLayout = GroupOutputLayout::stereo;
        friend bool operator==(const UpdateGroupRouting&, const UpdateGroupRouting&) = default;
    };
    /// Route a group to an explicit list of output channels.
    struct SetGroupOutputs {
        Uuid groupID;
        std::vector<std::int64_t> channels;
        GroupOutputLayout outputLayout = GroupOutputLayout::stereo;
        friend bool operator==(const SetGroupOutputs&, const SetGroupOutputs&) = default;
    };
    struct SetAutomationPoint {
        Uuid trackID;
        AutomatableParameter parameter = AutomatableParameter::volume;
        double timeSeconds = 0;
        double value = 0;
        friend bool operator==(const SetAutomationPoint&, const SetAutomationPoint&) = default;
    };
    struct MoveAutomationPoint {
        Uuid trackID;
        AutomatableParameter parameter = AutomatableParameter::volume;
        Uuid pointID;
        double timeSeconds = 0;
        double value = 0;
        friend bool operator==(const MoveAutomationPoint&, const MoveAutomationPoint&) = default;
    };
    struct RemoveAutomationPoint {
        Uuid trackID;
        AutomatableParameter parameter = AutomatableParameter::volume;
        Uuid pointID;
        friend bool operator==(const RemoveAutomationPoint&, const RemoveAutomationPoint&) = default;
    };
    struct SetPlaylistAdvanceMode {
        PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual;
        friend bool operator==(const SetPlaylistAdvanceMode&, const SetPlaylistAdvanceMode&) = default;
    };
    struct SetPlaylistLoops {
        bool loops = false;
        friend bool operator==(const SetPlaylistLoops&, const SetPlaylistLoops&) = default;
    };
    struct SelectPlaylist {
        Uuid playlistID;
        friend bool operator==(const SelectPlaylist&, const SelectPlaylist&) = default;
    };
    /// Play the item at this index from the start of its play region.
    struct CueIndex {
        std::int64_t index = 0;
        friend bool operator==(const CueIndex&, const CueIndex&) = default;
    };
    /// Choose the item that plays next; absent clears the choice.
    struct SetNextSong {
        std::optional<std::int64_t> index;
        friend bool operator==(const SetNextSong&, const SetNextSong&) = default;
    };
    struct SetItemsSkipped {
        std::vector<Uuid> itemIDs;
        bool skipped = false;
        friend bool operator==(const SetItemsSkipped&, const SetItemsSkipped&) = default;
    };
    /// Fade the current song out over this many seconds, then leave the transport where `then` says.
    struct FadeOut {
        double seconds = 0;
        FadeOutEnd then = FadeOutEnd::songStart;
        friend bool operator==(const FadeOut&, const FadeOut&) = default;
    };
    struct SetClickEnabled {
        bool isEnabled = false;
        friend bool operator==(const SetClickEnabled&, const SetClickEnabled&) = default;
    };
    struct MovePlaylistItem {
        std::int64_t from = 0;
        std::int64_t to = 0;
        friend bool operator==(const MovePlaylistItem&, const MovePlaylistItem&) = default;
    };
    /// Stop when this playlist item has finished; absent clears the mark.
    struct SetStopAfterItem {
        std::optional<Uuid> itemID;
        friend bool operator==(const SetStopAfterItem&, const SetStopAfterItem&) = default;
    };

    /// The cases in declaration order, which is also the order hashing numbers them by.
    using Case = std::variant<Play, Pause, Stop, CueNext, SeekSamplePosition, LoadPlaylistIndex, SetMasterVolume, Panic,
                              UpdateTrackMix, UpdateGroupMix, AssignTrackGroup, UpdateGroupRouting, SetGroupOutputs,
                              SetAutomationPoint, MoveAutomationPoint, RemoveAutomationPoint, SetPlaylistAdvanceMode,
                              SetPlaylistLoops, SelectPlaylist, CueIndex, SetNextSong, SetItemsSkipped, FadeOut,
                              SetClickEnabled, MovePlaylistItem, SetStopAfterItem>;

    /// A command of the given case, such as `TransportCommand(TransportCommand::Play{})`.
    template <class C>
    requires isAlternativeOf<std::remove_cvref_t<C>, Case> TransportCommand(C&& value)
        : case_(std::forward<C>(value)) {}

    const Case& value() const { return case_; }
    /// The case's payload, or null when the command is of another case.
    template <class C>
    const C* as() const {
        return std::get_if<C>(&case_);
    }
    /// The case name, which is also the JSON key: "play", "seekSamplePosition", …
    std::string_view caseName() const;

    /// Whether a device of this role may send the command. A companion may move
    /// through the playlist, start, pause, stop, seek, fade out, choose the next
    /// song, skip, reorder, mark where to stop and switch the click; the master and
    /// the FOH computer may send everything.
    bool isAllowed(NetworkSettings::Role role) const;

    /// Same case and equal payload; doubles compare numerically (0 equals −0, a NaN
    /// equals nothing).
    friend bool operator==(const TransportCommand&, const TransportCommand&) = default;

private:
    Case case_;
};

template <>
struct JsonCodec<TransportCommand> {
    static JsonValue encode(const TransportCommand& command);
    static TransportCommand decode(const JsonReader& reader);
};

} // namespace cadenzio

template <>
struct std::hash<cadenzio::TransportCommand> {
    std::size_t operator()(const cadenzio::TransportCommand& command) const noexcept;
};
