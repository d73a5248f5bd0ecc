/*
 * Paints the body and ruler itself and leaves the tracks to row widgets in a scroll area below the
 * ruler. New timelines, tokens and a change of the edited name all go through refreshRows(), which
 * matches the rows to the tracks and hands each its values. Rows hold only their track's id, kind
 * and tokens; selection, peaks, playhead and callbacks are read from the view's timeline when they
 * are needed. Name fields report back through closures that change the view's edited id or call
 * the timeline's callbacks.
 */
#include "ui/timeline/qt/SessionTimelineView.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/timeline/SessionTimelineLayout.hpp"
#include "ui/tracks/qt/TrackElidedLabel.hpp"
#include "ui/tracks/qt/TrackNameField.hpp"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace cadenzio {

namespace Layout = SessionTimelineLayout;

namespace {

QPainterPath rounded(const QRectF& rect, double radius) {
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

} // namespace

// The list is created without a parent because setWidget() hands it to the scroll area. The layout
// is built on the list, so list_ has to stay declared before listColumn_.
SessionTimelineView::SessionTimelineView(QWidget* parent)
    : QWidget(parent), scrollArea_(new QScrollArea(this)), list_(new QWidget), listColumn_(new QVBoxLayout(list_)) {
    const int padding = static_cast<int>(Layout::listPadding);
    listColumn_->setContentsMargins(0, padding, 0, padding);
    listColumn_->setSpacing(static_cast<int>(Layout::rowSpacing));
    listColumn_->setAlignment(Qt::AlignTop);
    scrollArea_->setWidget(list_);
    // The list follows the viewport's width, so rows stretch with the view and no horizontal
    // scrolling is needed.
    scrollArea_->setWidgetResizable(true);
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea_->setAutoFillBackground(false);
    scrollArea_->viewport()->setAutoFillBackground(false);
    // setWidget() switches the list's background filling on, so this has to come after it;
    // otherwise the list would cover the surface painted by the view.
    list_->setAutoFillBackground(false);
    setTokens(tokens_);
}

void SessionTimelineView::setTimeline(SessionTimeline timeline) {
    timeline_ = std::move(timeline);
    refreshRows();
    update();
}

void SessionTimelineView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*scrollArea_->verticalScrollBar(), tokens);
    refreshRows();
    update();
}

void SessionTimelineView::setEditingTrackNameID(std::optional<Uuid> id) {
    // A repeated report of the same state ends here and causes no further refresh.
    if (id == editingTrackNameID_) return;
    editingTrackNameID_ = id;
    refreshRows();
}

void SessionTimelineView::refreshRows() {
    const std::vector<TrackDefinition>& tracks = timeline_.song.tracks;
    // The rows of the same tracks stay; another list of tracks gets new rows.
    bool sameTracks = rows_.size() == tracks.size();
    // Ids are compared position by position, so a mere reordering also counts as another list: A,
    // B turned into B, A gets new rows.
    for (std::size_t i = 0; sameTracks && i < rows_.size(); ++i) sameTracks = rows_[i]->trackID() == tracks[i].id;
    if (!sameTracks) {
        for (Row* row : rows_) {
            listColumn_->removeWidget(row);
            // Deletion waits for the event loop because this call may come from inside a callback
            // of the very row being removed. Until then the row is still a child of the list, so
            // it is hidden.
            row->hide();
            row->deleteLater();
        }
        rows_.clear();
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            auto* row = new Row(*this);
            listColumn_->addWidget(row);
            rows_.push_back(row);
        }
    }
    // Both paths leave exactly one row per track, so the index is valid for both lists. Kept rows
    // need this too, since names, kinds, tokens or the edited id may have changed.
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i]->setTrack(tracks[i], tokens_);
}

void SessionTimelineView::resizeEvent(QResizeEvent*) {
    // The rows get what is left below the ruler; the height stops at 0 when the view is shorter
    // than the ruler.
    scrollArea_->setGeometry(0, static_cast<int>(Layout::rulerHeight), width(),
                             std::max(height() - static_cast<int>(Layout::rulerHeight), 0));
}

void SessionTimelineView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    const QPainterPath body = rounded(bounds, Layout::cornerRadius);
    painter.fillPath(body, toQColor(tokens_.surface()));
    // Everything painted from here on stays inside the rounded corners, including the ruler's
    // square background.
    painter.setClipPath(body);

    // The ruler: its background, the five labels under their ticks, the playhead.
    const ViewSize ruler{bounds.width(), Layout::rulerHeight};
    painter.fillRect(QRectF(0, 0, ruler.width, ruler.height), toQColor(tokens_.surfaceElevated()));
    const QFont font = toQFont(Layout::labelFont);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const double stackHeight = Layout::tickHeight + Layout::tickLabelSpacing + metrics.height();
    // Tick, gap and label are centred together as one block: in a ruler 30 high, a block of 22
    // would start at 4.
    const double stackTop = (ruler.height - stackHeight) / 2;
    for (const Layout::RulerLabel& label : Layout::rulerLabels(timeline_.song.durationSeconds, ruler.width)) {
        painter.fillRect(QRectF(label.centreX - Layout::tickWidth / 2, stackTop, Layout::tickWidth, Layout::tickHeight),
                         toQColor(tokens_.textSecondary().fadedTo(Layout::tickOpacity)));
        const QString text = QString::fromStdString(label.text);
        const double textWidth = metrics.horizontalAdvance(text);
        painter.setPen(toQColor(tokens_.textSecondary()));
        // drawText() takes the baseline, not the top of the text, hence the added ascent.
        painter.drawText(QPointF(label.centreX - textWidth / 2,
                                 stackTop + Layout::tickHeight + Layout::tickLabelSpacing + metrics.ascent()),
                         text);
    }
    const double progress = Layout::progress(timeline_.playheadSeconds, timeline_.song.durationSeconds);
    painter.fillRect(toQRectF(Layout::playheadRect(progress, ruler)), toQColor(Layout::playheadOrange));
}

SessionTimelineView::Row::Row(SessionTimelineView& view)
    : QWidget(nullptr), view_(view), name_(new TrackNameField(this)), kindLabel_(new TrackElidedLabel(this)) {
    auto* row = new QHBoxLayout(this);
    const int horizontal = static_cast<int>(Layout::rowHorizontalPadding);
    const int vertical = static_cast<int>(Layout::rowVerticalPadding);
    row->setContentsMargins(horizontal, vertical, horizontal, vertical);
    row->setSpacing(static_cast<int>(Layout::rowColumnSpacing));
    auto* names = new QVBoxLayout;
    names->setSpacing(static_cast<int>(Layout::nameColumnSpacing));
    names->addWidget(name_);
    names->addWidget(kindLabel_);
    auto* nameColumn = new QWidget(this);
    nameColumn->setFixedWidth(static_cast<int>(Layout::nameColumnWidth));
    nameColumn->setLayout(names);
    names->setContentsMargins(0, 0, 0, 0);
    name_->setParent(nameColumn);
    kindLabel_->setParent(nameColumn);
    row->addWidget(nameColumn, 0, Qt::AlignVCenter);
    // The lane: painted by the row in the space this item keeps free.
    row->addSpacing(0);
    row->addStretch(1);
    name_->setFieldFont(Layout::nameFont);
    kindLabel_->setFont(Layout::kindFont);
    // The layout knows nothing of the painted lane, so the row reserves its height here, with the
    // padding above and below it.
    setMinimumHeight(static_cast<int>(Layout::laneHeight) + 2 * vertical);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Called on every refresh, also for a row that stays. The closures copy the id but refer to the
// view, which outlives its rows because they are its descendants. They look up the timeline's
// callbacks when invoked, so they use the latest ones.
void SessionTimelineView::Row::setTrack(const TrackDefinition& track, const DesignTokens& tokens) {
    trackID_ = track.id;
    kind_ = track.kind;
    tokens_ = tokens;
    kindLabel_->setText(std::string(track.kind.rawValue()));
    kindLabel_->setColor(tokens.textSecondary());
    name_->setTokens(tokens);

    SessionTimelineView& view = view_;
    const Uuid id = track.id;
    TrackNameFieldInputs inputs;
    inputs.name = track.name;
    inputs.isEditing = view.editingTrackNameID_ == id;
    inputs.setEditing = [&view, id](bool editing) {
        view.setEditingTrackNameID(editing ? std::optional<Uuid>(id) : std::nullopt);
    };
    inputs.onSelect = [&view, id] {
        if (view.timeline_.onSelectTrack) view.timeline_.onSelectTrack(id);
    };
    inputs.onCommit = [&view, id](const std::string& name) {
        if (view.timeline_.onRenameTrack) view.timeline_.onRenameTrack(id, name);
    };
    name_->setInputs(std::move(inputs));
    update();
}

QString SessionTimelineView::Row::kindText() const { return QString::fromStdString(kindLabel_->text()); }

// Repeats the column arithmetic of the constructor's layout, so both must change together. With a
// padding of 10, a name column of 120 and a column spacing of 12, the lane would start at 142 and
// be 400 - 142 - 10 = 248 wide in a row of 400. In a narrower row the width stops at 0 instead of
// turning negative.
QRectF SessionTimelineView::Row::laneRect() const {
    const double left = Layout::rowHorizontalPadding + Layout::nameColumnWidth + Layout::rowColumnSpacing;
    const double width = std::max(this->width() - left - Layout::rowHorizontalPadding, 0.0);
    return {left, (height() - Layout::laneHeight) / 2, width, Layout::laneHeight};
}

void SessionTimelineView::Row::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = rounded(QRectF(rect()), Layout::rowCornerRadius);
    painter.setClipPath(shape);
    if (view_.timeline_.selectedTrackID == trackID_)
        painter.fillPath(shape, toQColor(tokens_.accent().fadedTo(Layout::selectedRowOpacity)));

    const QRectF lane = laneRect();
    const RgbaColor color = Layout::kindColor(kind_, tokens_);
    painter.fillPath(rounded(lane, Layout::laneCornerRadius), toQColor(color.fadedTo(Layout::laneFillOpacity)));

    const auto found = view_.timeline_.waveforms.find(trackID_);
    // Only a track without an entry gets the standby peaks; an entry that is empty is used as it
    // is.
    const std::vector<float> peaks = found != view_.timeline_.waveforms.end() ? found->second : Layout::standbyPeaks();
    QPainterPath bars;
    for (const ViewRect& bar : Layout::waveformBars(peaks, {lane.width(), lane.height()}))
        bars.addRect(toQRectF(bar).translated(lane.topLeft()));
    // The bars form one path, so the translucent colour is laid down once. Winding fill keeps
    // overlapping bars solid, where the default odd-even rule would leave holes.
    bars.setFillRule(Qt::WindingFill);
    painter.fillPath(bars, toQColor(color.fadedTo(Layout::barOpacity)));

    // The same share of the song as in the ruler, applied here to the lane's own width.
    const double progress = Layout::progress(view_.timeline_.playheadSeconds, view_.timeline_.song.durationSeconds);
    painter.fillRect(toQRectF(Layout::playheadRect(progress, {lane.width(), lane.height()})).translated(lane.topLeft()),
                     toQColor(Layout::playheadOrange));
}

void SessionTimelineView::Row::mousePressEvent(QMouseEvent* event) {
    // Pressing another button while the left one is held clears the flag and so cancels the click.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void SessionTimelineView::Row::mouseReleaseEvent(QMouseEvent* event) {
    // Qt sends the release to the pressed widget even when the pointer has left it, so the
    // position is checked: dragging off the row before letting go selects nothing.
    const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (click && view_.timeline_.onSelectTrack) view_.timeline_.onSelectTrack(trackID_);
}

} // namespace cadenzio
