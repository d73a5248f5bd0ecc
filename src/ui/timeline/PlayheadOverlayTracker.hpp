// The playhead of a song timeline without any widget: where its line stands,
// the strip around it that takes the mouse, and the scrub drag. The drag is
// relative: the line moves by the pointer's horizontal travel from where it
// stood at the press, never jumps to the pointer, and stays inside the scrub
// range. A press already starts the drag. While a drag runs the line shows the
// dragged position; afterwards it shows again the position the host passes in.
#pragma once

#include "ui/geometry/ViewGeometry.hpp"
#include "ui/timeline/TimelinePlayheadOverlay.hpp"

#include <optional>
#include <utility>

namespace cadenzio {

class PlayheadOverlayTracker {
public:
    static constexpr double lineWidth = 2;
    static constexpr double dragStripWidth = 16;

    /// Takes the host's latest values and callback.
    void setOverlay(TimelinePlayheadOverlay overlay) { overlay_ = std::move(overlay); }
    const TimelinePlayheadOverlay& overlay() const { return overlay_; }

    /// The line's x: the dragged position during a drag, else the playing position.
    double playheadX() const;
    /// An x held inside the scrub range; the latest time wins when the range is upside down.
    double clampedX(double x) const;
    /// The time at an x, held inside the scrub range.
    double seconds(double x) const;

    /// The line, centred on the playhead's x, from the top to the bottom.
    ViewRect lineRect() const;
    /// The strip that takes the mouse, centred on the line; none with external interaction.
    std::optional<ViewRect> dragStrip() const;

    bool isDragging() const { return isDragging_; }
    /// The drag moved (a press is its first change) by `translation` points from its start.
    void dragChanged(double translation);
    /// The drag ended with the pointer `translation` points from its start.
    void dragEnded(double translation);

private:
    void send(const TimelineScrubEvent& event) const;

    TimelinePlayheadOverlay overlay_;
    std::optional<double> dragPointerX_;
    std::optional<double> dragAnchorX_;
    bool isDragging_ = false;
};

} // namespace cadenzio
