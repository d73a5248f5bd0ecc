/*
 * Joins a track's header and lane into one fixed-height row and hands both of them the same track
 * and playhead changes. The row itself paints what lies behind and below its two children, the
 * selection tint and the separator line. Whether it is selected is read from the view's timeline
 * when setTrack runs, so a new selection shows after the next setTrack, and a fresh row starts
 * untinted.
 */
#include "ui/showtimeline/qt/MarovendaTrackRow.hpp"

#include "ui/showtimeline/MarovendaTimelineLayout.hpp"
#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"
#include "ui/showtimeline/qt/MarovendaTrackHeaderView.hpp"
#include "ui/showtimeline/qt/MarovendaTrackLaneView.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>

namespace cadenzio {

namespace Layout = MarovendaTimelineLayout;

MarovendaTrackRow::MarovendaTrackRow(MarovendaTimelineView& view, const TrackDefinition& track)
    : QWidget(nullptr), view_(view), trackID_(track.id), header_(new MarovendaTrackHeaderView(view, track, this)),
      lane_(new MarovendaTrackLaneView(view, track, this)) {
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedHeight(static_cast<int>(Layout::rowHeight + Layout::separatorHeight));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize MarovendaTrackRow::sizeHint() const {
    return {static_cast<int>(Layout::headerWidth), static_cast<int>(Layout::rowHeight + Layout::separatorHeight)};
}

void MarovendaTrackRow::setTrack(const TrackDefinition& track) {
    trackID_ = track.id;
    selected_ = view_.timeline().selectedTrackID == track.id;
    update();
    header_->setTrack(track);
    lane_->setTrack(track);
}

void MarovendaTrackRow::playheadMoved(double from) {
    header_->playheadMoved();
    lane_->playheadMoved(from);
}

void MarovendaTrackRow::resizeEvent(QResizeEvent*) {
    const int rowHeight = static_cast<int>(Layout::rowHeight);
    const int headerWidth = static_cast<int>(Layout::headerWidth);
    header_->setGeometry(0, 0, headerWidth, rowHeight);
    // The children end at rowHeight, which keeps the separator below them uncovered. A row
    // narrower than the header gives the lane a width of 0 instead of a negative one.
    lane_->setGeometry(headerWidth, 0, std::max(width() - headerWidth, 0), rowHeight);
}

void MarovendaTrackRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const DesignTokens& tokens = view_.tokens();
    if (selected_)
        painter.fillRect(QRectF(0, 0, width(), Layout::rowHeight), toQColor(Layout::selectedRowTint(tokens)));
    painter.fillRect(QRectF(0, Layout::rowHeight, width(), Layout::separatorHeight),
                     toQColor(Layout::separatorColor(tokens)));
}

} // namespace cadenzio
