// Moving a track's file in time by dragging its lane, without any widget. The
// drag starts after 5 pt; it moves the file by the distance dragged on the
// timeline's scale, or a tenth of it when Option (Ctrl) was held at its first
// step, and never before the song's start. It is a preview until it ends: a
// change of more than half a millisecond is then sent as the track's new offset,
// and the clip goes on being drawn at its new place ("settling") until the host's
// new media end arrives or two seconds have passed. While any clip is moved, the
// lanes draw their media on a scale long enough for the moved clip (the preview
// duration).
// Also the offset badge of a lane, and the hint of a lane without media.
#pragma once

#include "core/automation/TrackAutomationDisplayState.hpp"
#include "core/foundation/Uuid.hpp"
#include "core/model/TrackDefinition.hpp"
#include "ui/controls/MainQueuePost.hpp"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace cadenzio {

class ClipOffsetDrag {
public:
    static constexpr double minimumDistance = 5;
    static constexpr double fineFactor = 0.1;
    /// Changes of this size or less are not sent, and offsets of this size or less show no badge.
    static constexpr double smallestOffsetSeconds = 0.0005;
    static constexpr double settlingSeconds = 2.0;

    /// Posts the end of a settling two seconds after a commit.
    explicit ClipOffsetDrag(MainQueuePost post) : post_(std::move(post)) {}

    /// Called after every change the host does not cause itself (the settling's end).
    void setOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

    /// Audio, MIDI and video tracks with media whose volume and pan curves are hidden.
    static bool canDrag(const TrackDefinition& track, const TrackAutomationDisplayState& display);

    /// A step of the drag of the track's clip: the pointer is `translation` points
    /// right of the press on a lane `width` points wide showing D seconds; Option
    /// is read at the drag's first step only.
    void changed(const TrackDefinition& track, double translation, double width, double durationSeconds,
                 bool optionHeld);
    /// The drag of the track's clip ended: sends the new offset when it changed.
    void ended(const TrackDefinition& track, const std::function<void(const Uuid&, double)>& onSetTrackOffset);
    /// Ends the track's settling, if it settles: the clip is drawn at its stored offset again.
    void finishSettling(const Uuid& trackID);

    /// The seconds by which the track's clip is shown moved; none when it is not.
    std::optional<double> delta(const Uuid& trackID) const;
    /// Whether a drag of the track is running, and whether it is fine.
    std::optional<bool> isFine(const Uuid& trackID) const;
    bool isSettling(const Uuid& trackID) const { return settling_.contains(trackID); }
    bool isIdle() const { return deltas_.empty(); }

    /// The scale the lanes draw their media on while a clip is shown moved: the
    /// latest media end (the moved clip's moved by its delta), at least the song's
    /// length; none while nothing is moved or when it comes to nothing.
    std::optional<double> previewDurationSeconds(double songDurationSeconds,
                                                 const std::unordered_map<Uuid, double>& mediaEndSeconds) const;
    /// How far right the track's media is drawn, in points: W × delta / P (P the
    /// preview duration, or D without one).
    double offsetX(const Uuid& trackID, double width, std::optional<double> previewDurationSeconds,
                   double durationSeconds) const;
    /// The horizontal scale of every lane's media: D / P, or 1 without a preview duration.
    static double mediaScale(double durationSeconds, std::optional<double> previewDurationSeconds);
    /// The delta held while the track settles, which a film strip placed by its
    /// stored offset takes off again; 0 otherwise.
    double settlingDelta(const Uuid& trackID) const;

    /// The offset the badge shows: the stored one plus a running drag's delta;
    /// none at 0.5 ms or less.
    std::optional<double> badgeSeconds(const TrackDefinition& track) const;
    /// "+0.350 s".
    static std::string badgeText(double seconds);
    static std::string badgeHelp();
    /// Whether the lane's menu offers to reset the file's position (by its stored offset).
    static bool offersReset(const TrackDefinition& track, const TrackAutomationDisplayState& display);

    /// The hint of an empty lane of the kind.
    static std::string emptyMediaHint(TrackKind kind);

private:
    void changedSomething() const;

    MainQueuePost post_;
    std::function<void()> onChange_;
    std::unordered_map<Uuid, double> deltas_;
    std::unordered_map<Uuid, bool> fine_;
    std::unordered_set<Uuid> settling_;
};

} // namespace cadenzio
