// Everything the host hands the show timeline of one song on each update: the
// song and the data prepared for its lanes (envelopes, film-strip frames,
// captions, media ends, issues), the playhead, the selection, the show's groups
// and MIDI outputs, and the callbacks through which every action of the
// operator leaves the view. The view changes no document itself; the host
// applies each report and hands the view new values. An absent callback is
// skipped.
#pragma once

#include "core/automation/AutomatableParameter.hpp"
#include "core/automation/TrackAutomationDisplayState.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/model/ClickSettings.hpp"
#include "core/model/MIDIDestinationItem.hpp"
#include "core/model/Song.hpp"
#include "core/model/TimecodeFrameRate.hpp"
#include "core/model/TrackGroup.hpp"
#include "ui/lanes/TimelineScrubEvent.hpp"
#include "ui/tracks/TrackImportedMediaCaption.hpp"

#include <QImage>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace cadenzio {

struct MarovendaTimeline {
    template <class Value>
    using PerTrack = std::unordered_map<Uuid, Value>;
    using TrackAction = std::function<void(const Uuid&)>;

    Song song;
    /// The length of the song's source media; the timeline's duration when positive.
    std::optional<double> timelineSourceDurationSeconds;
    /// The show's output groups offered to the tracks.
    std::vector<TrackGroup> showGroups;
    /// The peak envelope of each track's media (a MIDI track's activity values),
    /// spread over the whole timeline.
    PerTrack<std::vector<float>> waveforms;
    PerTrack<std::vector<float>> waveformRMS;
    /// The film-strip frames of each video track, in time order.
    PerTrack<std::vector<QImage>> videoFilmstrips;
    PerTrack<double> videoMediaDurationSeconds;
    PerTrack<TrackImportedMediaCaption> mediaCaptions;
    /// The song time at which each track's media ends; a change ends a moved clip's settling.
    PerTrack<double> mediaEndSeconds;
    /// Why a track will not play, shown as a badge on its lane.
    PerTrack<std::string> trackIssues;
    double playheadSeconds = 0;
    /// Nothing in the view depends on it.
    bool isPlaying = false;
    std::optional<Uuid> selectedTrackID;
    /// Whether tracks may be added at all.
    bool canAddTrack = true;
    /// Replaces the text of the placeholder row of a song without tracks.
    std::optional<std::string> emptyStateMessage;
    TrackAction onSelectTrack;
    std::function<void(const Uuid&, const std::string&)> onRenameTrack;
    /// The track and its new mute.
    std::function<void(const Uuid&, bool)> onToggleMute;
    /// The track and its new linear gain.
    std::function<void(const Uuid&, double)> onVolumeChange;
    std::function<void(const Uuid&, double)> onPanChange;
    /// The track and the group chosen for it.
    std::function<void(const Uuid&, const Uuid&)> onAssignGroup;
    std::vector<MIDIDestinationItem> midiDestinations;
    /// The track and the chosen destination's unique id (none clears it).
    std::function<void(const Uuid&, const std::optional<std::string>&)> onAssignMIDIDestination;
    std::function<void()> onRefreshMIDIDestinations;
    std::function<void(const Uuid&, TimecodeFrameRate)> onTimecodeFrameRateChange;
    std::function<void(TrackKind)> onAddTrack;
    /// The "Import multitrack" button.
    std::function<void()> onImportMarovenda;
    bool canPasteTrack = false;
    TrackAction onCopyTrack;
    /// The argument is the track whose menu was used.
    TrackAction onPasteTrack;
    TrackAction onDeleteTrack;
    /// A file dropped onto the track's lane; the path is not checked.
    std::function<void(const Uuid&, const std::filesystem::path&)> onImportMedia;
    /// Choose a media file for the track.
    TrackAction onImportAudioFile;
    std::function<void(const TimelineScrubEvent&)> onTimelineScrub;
    /// The trim start and end a trim drag ended with; none for a side not dragged.
    std::function<void(std::optional<double>, std::optional<double>)> onTrimCommit;
    std::function<void()> onTrimInteractionBegan;
    /// A later turn of the main loop after the trim was committed.
    std::function<void()> onTrimInteractionEnded;
    /// Which automation curves a track shows and which it edits.
    std::function<TrackAutomationDisplayState(const Uuid&)> trackAutomationState;
    TrackAction onToggleVolumeAutomation;
    TrackAction onTogglePanAutomation;
    /// Track, parameter, time in seconds and value of a new point.
    std::function<void(const Uuid&, AutomatableParameter, double, double)> onAutomationAddPoint;
    /// Track, parameter, point, new time and new value.
    std::function<void(const Uuid&, AutomatableParameter, const Uuid&, double, double)> onAutomationMovePoint;
    std::function<void(const Uuid&, AutomatableParameter, const Uuid&)> onAutomationRemovePoint;
    TrackAction onResetVolumeAutomation;
    TrackAction onResetPanAutomation;
    /// A marker dragged to a time.
    std::function<void(const Uuid&, double)> onMoveMarker;
    /// A double click on the ruler: the marker under the pointer (none when none) and the time there.
    std::function<void(const std::optional<Uuid>&, double)> onEditMarker;
    std::function<void(const Uuid&)> onDeleteMarker;
    /// Open a click track's settings.
    TrackAction onOpenTrackSettings;
    /// The track's media offset after a clip drag, in seconds, never negative.
    std::function<void(const Uuid&, double)> onSetTrackOffset;
    TrackAction onEditMIDI;
    /// A click-grid alignment: the click track, its new settings and the song's new markers.
    std::function<void(const Uuid&, const ClickSettings&, const std::vector<SongMarker>&)> onAlignClick;
    /// The audition loop (lower and upper bound in song seconds), drawn on click lanes.
    std::optional<std::pair<double, double>> auditionLoopSeconds;

    /// The track's display state; both curves hidden without a function.
    TrackAutomationDisplayState automationState(const Uuid& trackID) const {
        return trackAutomationState ? trackAutomationState(trackID) : TrackAutomationDisplayState::hidden;
    }
};

} // namespace cadenzio
