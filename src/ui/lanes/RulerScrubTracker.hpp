// The mouse work of a ruler scrub view, without any widget: hit-tests the fade
// handles, markers and trim lines, runs the gesture in progress and turns the
// pointer's travel into scrub, trim, marker and fade values. Drags are relative:
// the dragged thing moves by the pointer's travel from where it stood, whatever
// point of its handle was grabbed; only a scrub waits for a 2 pt dead zone.
// Where a dragged playhead or trim lands is TimelineHandleDrag's, as on the lanes.
//
// Reports queue up in the order they are made, for the widget to hand to the
// caller's callbacks on a later turn of the main loop; the fade callbacks are
// called at once. Positions are in points, y measured down from the top edge.
#pragma once

#include "core/foundation/Uuid.hpp"
#include "ui/lanes/RulerFades.hpp"
#include "ui/lanes/RulerMarker.hpp"
#include "ui/lanes/RulerScrubGeometry.hpp"
#include "ui/lanes/RulerScrubReport.hpp"

#include <optional>
#include <string>
#include <vector>

namespace cadenzio {

class RulerScrubTracker {
public:
    static constexpr double fadeHitHalfWidth = 9;
    static constexpr double markerHitHalfWidth = 7;
    static constexpr double trimHitHalfWidth = 14;
    /// How far the pointer must travel before a press on empty ruler space scrubs.
    static constexpr double scrubDeadZone = 2;
    /// The fade handles lie in this band below the top edge.
    static constexpr double fadeHandleZoneHeight = 20;
    /// How far a fade handle stands inside its fade's end point.
    static constexpr double fadeHandleInset = 4;
    /// A marker's label counts as the marker only in this band below the top edge.
    static constexpr double markerLabelZoneHeight = 14;
    static constexpr double markerLabelSlack = 2;

    /// The gesture in progress; two marker drags are equal when their markers are.
    struct Mode {
        enum Kind { idle, playheadPending, playhead, marker, trimStart, trimEnd, fadeIn, fadeOut };
        Kind kind = idle;
        /// The dragged marker; the zero id for every other kind.
        Uuid markerID;

        static Mode of(Kind kind) { return {kind, Uuid()}; }
        static Mode draggingMarker(const Uuid& id) { return {marker, id}; }

        friend bool operator==(const Mode&, const Mode&) = default;
    };

    void setGeometry(const RulerScrubGeometry& geometry) { geometry_ = geometry; }
    void setMarkers(std::vector<RulerMarker> markers) { markers_ = std::move(markers); }
    void setFades(std::optional<RulerFades> fades) { fades_ = std::move(fades); }

    const RulerScrubGeometry& geometry() const { return geometry_; }
    Mode mode() const { return mode_; }
    /// The x of the dragged thing when the mouse went down.
    double anchorX() const { return anchorX_; }
    /// The pointer's x at mouse down.
    double downX() const { return downX_; }

    /// A press of the main button; a click count above 1 is a double-click.
    void mouseDown(double x, double y, int clickCount);
    void mouseDragged(double x);
    void mouseUp(double x);
    /// A press of the secondary button: deletes the marker under the pointer.
    void rightMouseDown(double x, double y);

    /// The tooltip wanted with the pointer at rest here: a fade handle's, else the
    /// marker's under the pointer, else none (empty).
    std::string tipAt(double x, double y) const;

    /// The reports made since the last call, oldest first.
    std::vector<RulerScrubReport> takeReports();

    /// The marker under a point: the nearest line within its half-width, or whose
    /// label (in the top band) holds the point; on equal distance the earlier one.
    std::optional<RulerMarker> markerAt(double x, double y) const;
    /// The fade handle under a point: true for the fade-in handle, false for the
    /// fade-out handle, none when neither (or no fades) is there.
    std::optional<bool> fadeHandleAt(double x, double y) const;

private:
    TimelineScale scale() const { return geometry_.scale(); }
    double fadeInEndX() const;
    double fadeOutStartX() const;
    void apply(double x, bool final);
    void report(RulerScrubReport report) { reports_.push_back(std::move(report)); }

    RulerScrubGeometry geometry_;
    std::vector<RulerMarker> markers_;
    std::optional<RulerFades> fades_;
    Mode mode_;
    double anchorX_ = 0;
    double downX_ = 0;
    std::vector<RulerScrubReport> reports_;
};

} // namespace cadenzio
