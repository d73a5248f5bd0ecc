// One change to the show that a paired device asks the master to make: groups
// and their routing, group and track mix, automation, tracks, songs and their
// texts, markers and timing, playlists and their items, and saving. A plain value
// of one of 45 cases, coded as JSON as an object with the one key of its case name,
// compared by value, permitted by the sender's role and merged while it waits.
#pragma once

#include "core/automation/AutomatableParameter.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/foundation/VariantTraits.hpp"
#include "core/json/JsonFwd.hpp"
#include "core/model/ClickSettings.hpp"
#include "core/model/GroupOutputLayout.hpp"
#include "core/model/LyricsTimeSource.hpp"
#include "core/model/MIDIControlEvent.hpp"
#include "core/model/NetworkSettings.hpp"
#include "core/model/PlaylistAdvanceMode.hpp"
#include "core/model/SongMarker.hpp"
#include "core/model/TimecodeFrameRate.hpp"
#include "core/model/TrackDefinition.hpp"
#include "core/model/TrackKind.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace cadenzio {

class ShowEdit {
public:
    // Output groups.
    struct AddGroup {
        friend bool operator==(const AddGroup&, const AddGroup&) = default;
    };
    struct RemoveGroup {
        Uuid id;
        friend bool operator==(const RemoveGroup&, const RemoveGroup&) = default;
    };
    struct RenameGroup {
        Uuid id;
        std::string name;
        friend bool operator==(const RenameGroup&, const RenameGroup&) = default;
    };
    /// Route a group to consecutive output channels from a first one.
    struct PatchGroupRouting {
        Uuid groupID;
        std::int64_t outputChannelStart = 0;
        GroupOutputLayout outputLayout = GroupOutputLayout::stereo;
        friend bool operator==(const PatchGroupRouting&, const PatchGroupRouting&) = default;
    };
    /// Route a group to an explicit list of output channels.
    struct SetGroupOutputs {
        Uuid groupID;
        std::vector<std::int64_t> channels;
        GroupOutputLayout outputLayout = GroupOutputLayout::stereo;
        friend bool operator==(const SetGroupOutputs&, const SetGroupOutputs&) = default;
    };
    /// Change a group's mix; an absent value stays as it is.
    struct UpdateGroupMix {
        Uuid groupID;
        std::optional<double> volume = std::nullopt;
        std::optional<double> pan = std::nullopt;
        std::optional<bool> isMuted = std::nullopt;
        friend bool operator==(const UpdateGroupMix&, const UpdateGroupMix&) = default;
    };

    // Track mix and automation.
    /// Change a track's mix; an absent value stays as it is.
    struct UpdateTrackMix {
        Uuid trackID;
        std::optional<double> volume = std::nullopt;
        std::optional<double> pan = std::nullopt;
        std::optional<bool> isMuted = std::nullopt;
        friend bool operator==(const UpdateTrackMix&, const UpdateTrackMix&) = default;
    };
    struct AssignTrackGroup {
        Uuid trackID;
        Uuid groupID;
        friend bool operator==(const AssignTrackGroup&, const AssignTrackGroup&) = default;
    };
    struct ToggleVolumeAutomationDisplay {
        Uuid trackID;
        friend bool operator==(const ToggleVolumeAutomationDisplay&, const ToggleVolumeAutomationDisplay&) = default;
    };
    struct TogglePanAutomationDisplay {
        Uuid trackID;
        friend bool operator==(const TogglePanAutomationDisplay&, const TogglePanAutomationDisplay&) = default;
    };
    struct ResetTrackAutomation {
        Uuid trackID;
        AutomatableParameter parameter = AutomatableParameter::volume;
        friend bool operator==(const ResetTrackAutomation&, const ResetTrackAutomation&) = default;
    };
    struct UpsertAutomationPoint {
        Uuid trackID;
        AutomatableParameter parameter = AutomatableParameter::volume;
        double timeSeconds = 0;
        double value = 0;
        friend bool operator==(const UpsertAutomationPoint&, const UpsertAutomationPoint&) = default;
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

    // Tracks.
    struct AddTrack {
        TrackKind kind = TrackKind::audioStereo;
        friend bool operator==(const AddTrack&, const AddTrack&) = default;
    };
    struct RenameTrack {
        Uuid id;
        std::string name;
        friend bool operator==(const RenameTrack&, const RenameTrack&) = default;
    };
    /// Insert a copy of `source` after the track `afterTrackID`.
    struct PasteTrack {
        TrackDefinition source;
        Uuid afterTrackID;
        friend bool operator==(const PasteTrack&, const PasteTrack&) = default;
    };
    struct DeleteTrack {
        Uuid id;
        friend bool operator==(const DeleteTrack&, const DeleteTrack&) = default;
    };
    /// Send a MIDI or MTC track to this destination; absent sends it nowhere.
    struct AssignMIDIDestination {
        Uuid trackID;
        std::optional<std::string> destinationUniqueID = std::nullopt;
        friend bool operator==(const AssignMIDIDestination&, const AssignMIDIDestination&) = default;
    };
    struct SetTimecodeFrameRate {
        Uuid trackID;
        TimecodeFrameRate frameRate = TimecodeFrameRate::fps25;
        friend bool operator==(const SetTimecodeFrameRate&, const SetTimecodeFrameRate&) = default;
    };

    // Songs.
    struct AddSong {
        friend bool operator==(const AddSong&, const AddSong&) = default;
    };
    struct AddSongToActivePlaylist {
        friend bool operator==(const AddSongToActivePlaylist&, const AddSongToActivePlaylist&) = default;
    };
    struct AddPauseToActivePlaylist {
        friend bool operator==(const AddPauseToActivePlaylist&, const AddPauseToActivePlaylist&) = default;
    };
    struct SetPauseDuration {
        Uuid songID;
        double seconds = 0;
        friend bool operator==(const SetPauseDuration&, const SetPauseDuration&) = default;
    };
    struct RenameSong {
        Uuid id;
        std::string title;
        friend bool operator==(const RenameSong&, const RenameSong&) = default;
    };
    /// The song's note, lyrics and lyrics settings, all at once.
    struct SetSongText {
        Uuid id;
        std::string note;
        std::string lyrics;
        std::int64_t fontSize = 0;
        bool showChords = true;
        std::int64_t transpose = 0;
        LyricsTimeSource timeSource = LyricsTimeSource::text;
        friend bool operator==(const SetSongText&, const SetSongText&) = default;
    };
    struct SetClickSettings {
        Uuid trackID;
        ClickSettings settings;
        friend bool operator==(const SetClickSettings&, const SetClickSettings&) = default;
    };
    struct SetTrackMediaOffset {
        Uuid trackID;
        double seconds = 0;
        friend bool operator==(const SetTrackMediaOffset&, const SetTrackMediaOffset&) = default;
    };
    /// The track's control events; absent and an empty list differ.
    struct SetMIDIEvents {
        Uuid trackID;
        std::optional<std::vector<MIDIControlEvent>> events = std::nullopt;
        friend bool operator==(const SetMIDIEvents&, const SetMIDIEvents&) = default;
    };
    struct SetSongCountIn {
        Uuid songID;
        std::int64_t bars = 0;
        friend bool operator==(const SetSongCountIn&, const SetSongCountIn&) = default;
    };
    struct SetSongMarkers {
        Uuid songID;
        std::vector<SongMarker> markers;
        friend bool operator==(const SetSongMarkers&, const SetSongMarkers&) = default;
    };
    struct DeleteSong {
        Uuid id;
        friend bool operator==(const DeleteSong&, const DeleteSong&) = default;
    };
    /// Trims of the song in view; an absent value stays as it is.
    struct UpdateSongTrim {
        std::optional<double> trimStart = std::nullopt;
        std::optional<double> trimEnd = std::nullopt;
        friend bool operator==(const UpdateSongTrim&, const UpdateSongTrim&) = default;
    };

    // Playlists.
    struct AddPlaylist {
        std::string name;
        friend bool operator==(const AddPlaylist&, const AddPlaylist&) = default;
    };
    struct RenamePlaylist {
        Uuid id;
        std::string name;
        friend bool operator==(const RenamePlaylist&, const RenamePlaylist&) = default;
    };
    struct DeletePlaylist {
        Uuid id;
        friend bool operator==(const DeletePlaylist&, const DeletePlaylist&) = default;
    };
    struct AddSongToPlaylist {
        Uuid playlistID;
        Uuid songID;
        friend bool operator==(const AddSongToPlaylist&, const AddSongToPlaylist&) = default;
    };
    struct AddSongCopyToPlaylist {
        Uuid playlistID;
        Uuid songID;
        friend bool operator==(const AddSongCopyToPlaylist&, const AddSongCopyToPlaylist&) = default;
    };
    struct RemoveItemFromPlaylist {
        Uuid playlistID;
        Uuid itemID;
        friend bool operator==(const RemoveItemFromPlaylist&, const RemoveItemFromPlaylist&) = default;
    };
    struct MakeSongIndependent {
        Uuid playlistID;
        Uuid itemID;
        friend bool operator==(const MakeSongIndependent&, const MakeSongIndependent&) = default;
    };
    struct DuplicatePlaylist {
        Uuid id;
        std::string name;
        bool copySongs = false;
        friend bool operator==(const DuplicatePlaylist&, const DuplicatePlaylist&) = default;
    };
    struct ReorderPlaylist {
        Uuid playlistID;
        std::int64_t from = 0;
        std::int64_t to = 0;
        friend bool operator==(const ReorderPlaylist&, const ReorderPlaylist&) = default;
    };
    struct SetPlaylistAdvanceMode {
        Uuid playlistID;
        PlaylistAdvanceMode mode = PlaylistAdvanceMode::manual;
        friend bool operator==(const SetPlaylistAdvanceMode&, const SetPlaylistAdvanceMode&) = default;
    };
    struct SetPlaylistLoops {
        Uuid playlistID;
        bool loops = false;
        friend bool operator==(const SetPlaylistLoops&, const SetPlaylistLoops&) = default;
    };
    struct SaveShow {
        friend bool operator==(const SaveShow&, const SaveShow&) = default;
    };

    /// The cases in declaration order.
    using Case =
        std::variant<AddGroup, RemoveGroup, RenameGroup, PatchGroupRouting, SetGroupOutputs, UpdateGroupMix,
                     UpdateTrackMix, AssignTrackGroup, ToggleVolumeAutomationDisplay, TogglePanAutomationDisplay,
                     ResetTrackAutomation, UpsertAutomationPoint, MoveAutomationPoint, RemoveAutomationPoint, AddTrack,
                     RenameTrack, PasteTrack, DeleteTrack, AssignMIDIDestination, SetTimecodeFrameRate, AddSong,
                     AddSongToActivePlaylist, AddPauseToActivePlaylist, SetPauseDuration, RenameSong, SetSongText,
                     SetClickSettings, SetTrackMediaOffset, SetMIDIEvents, SetSongCountIn, SetSongMarkers, DeleteSong,
                     UpdateSongTrim, AddPlaylist, RenamePlaylist, DeletePlaylist, AddSongToPlaylist,
                     AddSongCopyToPlaylist, RemoveItemFromPlaylist, MakeSongIndependent, DuplicatePlaylist,
                     ReorderPlaylist, SetPlaylistAdvanceMode, SetPlaylistLoops, SaveShow>;

    /// An edit of the given case, such as `ShowEdit(ShowEdit::SaveShow{})`.
    template <class C>
    requires isAlternativeOf<std::remove_cvref_t<C>, Case> ShowEdit(C&& value) : case_(std::forward<C>(value)) {}

    const Case& value() const { return case_; }
    /// The case's payload, or null when the edit is of another case.
    template <class C>
    const C* as() const {
        return std::get_if<C>(&case_);
    }
    /// The case name, which is also the JSON key: "addGroup", "moveAutomationPoint", …
    std::string_view caseName() const;

    /// Edits come from the master and the FOH computer only; a companion may send none.
    bool isAllowed(NetworkSettings::Role role) const;

    /// What identifies edits that may merge while they wait to be sent: the group of a
    /// group mix ("groupMix.<id>"), the track of a track mix ("trackMix.<id>") or the
    /// point of a point move ("movePoint.<id>"); none for every other edit.
    std::optional<std::string> coalescingKey() const;
    /// This (older) edit merged with a newer one of the same key: a mix edit keeps
    /// every value either sets, the newer winning; of two point moves the newer
    /// stands. None when the two do not merge.
    std::optional<ShowEdit> coalesced(const ShowEdit& newer) const;

    /// Same case and equal payload; numbers compare numerically.
    friend bool operator==(const ShowEdit&, const ShowEdit&) = default;

private:
    Case case_;
};

template <>
struct JsonCodec<ShowEdit> {
    static JsonValue encode(const ShowEdit& edit);
    static ShowEdit decode(const JsonReader& reader);
};

} // namespace cadenzio
