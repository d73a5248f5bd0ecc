// The waveform area of a lane row: paints every layer of OrvoLanePreviewLayout
// for its size (the envelopes from a kept picture), dimmed as a whole for a
// skipped song that is not current, and holds the ruler scrub view that takes
// the area's mouse work. The stop-after badge carries its name for accessibility
// tools on an element of its own that takes no mouse. A file name shown cut reads
// in full in the tooltip over it, where the ruler has no tip of its own. The row
// hands it the row state after every change.
#pragma once

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/lanes/LaneDrawing.hpp"
#include "ui/lanes/OrvoLaneRowState.hpp"
#include "ui/lanes/qt/LaneEnvelopePicture.hpp"
#include "ui/lanes/qt/RulerScrubView.hpp"
#include "ui/showtimeline/MarovendaTrackLane.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <optional>

namespace cadenzio {

class OrvoLanePreviewView final : public QWidget {
    Q_OBJECT

public:
    OrvoLanePreviewView(const OrvoLaneRowState& state, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);
    /// The row's state changed: the ruler takes the new values and the area repaints
    /// where its drawing changed.
    void refresh();

    RulerScrubView* ruler() const { return ruler_; }
    /// The accessibility element over the stop-after badge, hidden while there is none.
    QWidget* stopAfterBadge() const { return stopAfterBadge_; }
    /// The rectangle the fade editor popover hangs from, in this view's coordinates.
    QRect fadeHandleRect();
    /// The file name in full over its label while it shows cut; else empty.
    QString toolTipAt(QPointF point);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DrawSize areaSize() const;
    void placeStopAfterBadge();
    LaneDrawList drawList();
    /// Why the song cannot play, over every layer and never dimmed; none while it can.
    std::optional<MarovendaTrackLane::LaneLabel> issueBadge();

    const OrvoLaneRowState& state_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    LaneEnvelopePicture envelopes_;
    RulerScrubView* ruler_;
    QWidget* stopAfterBadge_;
    /// What the area shows, or is about to once it has been repainted.
    LaneDrawList shown_;
    std::optional<MarovendaTrackLane::LaneLabel> shownIssue_;
    double shownOpacity_ = 1;
};

} // namespace cadenzio
