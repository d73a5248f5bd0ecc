// Aligning a click track's grid to the recorded music by dragging its lane,
// without any widget. A plain drag takes the beat nearest to where it starts
// and moves it, with the whole tempo segment it belongs to, by the distance
// dragged; a drag begun with Shift changes the segment's tempo so that the
// grabbed beat lands where it is dropped while the last aligned beat (or the
// segment's start) keeps its place; Option (Ctrl), read at every step, makes the
// movement that follows fine (1 ms per point). The drag is a preview: the grid as
// it would become and a label are shown while it lasts, and a real change is
// reported once, at the end, with the new settings and markers. The grid
// arithmetic is ClickGrid's; every step starts from the track's own settings and
// the song's markers with the whole distance dragged. The beat each committed
// drag left behind is remembered per track (the aligned beat, marked with a pin).
#pragma once

#include "core/foundation/Uuid.hpp"
#include "core/model/ClickSettings.hpp"
#include "core/model/SongMarker.hpp"
#include "ui/controls/ControlModifiers.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace cadenzio {

/// One alignment drag in progress.
struct ClickAlignPreview {
    Uuid trackID;
    /// The tempo segment at the drag's start point.
    std::int64_t segment = 0;
    /// The grabbed beat's time at the start.
    double grab = 0;
    /// The time a tempo change keeps fixed.
    double anchor = 0;
    /// Shift was held when the drag began.
    bool isStretch = false;
    /// Option is held now.
    bool isFine = false;
    ClickSettings settings;
    std::vector<SongMarker> markers;
    /// "+12 ms", "121.35 BPM", with " · fine" in fine mode.
    std::string label;
    /// The distance dragged so far, in seconds.
    double delta = 0;
    /// The horizontal translation seen at the previous step, in points.
    double lastTranslation = 0;

    friend bool operator==(const ClickAlignPreview&, const ClickAlignPreview&) = default;
};

class ClickAlignDrag {
public:
    /// The pointer must travel this far before a drag begins.
    static constexpr double minimumDistance = 3;
    static constexpr double fineSecondsPerPoint = 0.001;
    /// A remembered beat closer than this to the grabbed one is not used as the anchor.
    static constexpr double minimumAnchorDistance = 0.05;
    /// A drag that ends closer than this to where it started reports nothing.
    static constexpr double minimumCommittedDelta = 0.0002;

    /// The click track being dragged and what its grid is made of.
    struct Lane {
        Uuid trackID;
        ClickSettings settings;
        /// The song's markers, as the host has them.
        std::vector<SongMarker> markers;
        double durationSeconds = 0;
        /// The lane's width in points.
        double width = 0;
    };

    const std::optional<ClickAlignPreview>& preview() const { return preview_; }
    /// The preview when it belongs to the track.
    const ClickAlignPreview* preview(const Uuid& trackID) const;
    /// The track's aligned beat, if a drag of it was committed.
    std::optional<double> anchor(const Uuid& trackID) const;

    /// A step of the drag: `startX` is where it began, `translation` how far the
    /// pointer has moved from there (both in points). The first step of a drag
    /// on a track without a preview of its own begins a new one.
    void changed(const Lane& lane, double startX, double translation, ControlModifiers modifiers);
    /// The drag of the track ended: clears its preview and, when it moved the grid,
    /// remembers the grabbed beat's new time and reports the new settings and markers.
    void ended(const Lane& lane,
               const std::function<void(const Uuid&, const ClickSettings&, const std::vector<SongMarker>&)>& onAlign);

    /// Where the pin of the track's aligned beat stands (its left edge, W × A / D − 4);
    /// none without an aligned beat and during a plain drag of the track.
    std::optional<double> pinX(const Uuid& trackID, double width, double durationSeconds) const;

private:
    ClickAlignPreview begin(const Lane& lane, double startX) const;

    std::optional<ClickAlignPreview> preview_;
    std::unordered_map<Uuid, double> anchors_;
};

} // namespace cadenzio
