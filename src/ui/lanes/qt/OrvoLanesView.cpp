/*
 * Shows the playlist as a scrolled column of rows of equal height with a drop lane after them, and
 * makes a row's widget once its place comes near the viewport. rows_ and stale_ run in parallel by
 * index: a null row has not been made yet, and a stale one takes fresh inputs from the list state
 * when it is next near the view. Inputs, transport values and state changes mark rows stale and
 * end in showRowsInView, which scrolling and resizing also call. Drags turn a point into a gap
 * between rows, and the drop goes to the state, which decides what happens.
 */
#include "ui/lanes/qt/OrvoLanesView.hpp"

#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/lanes/OrvoDropLaneLook.hpp"
#include "ui/lanes/OrvoDroppedFiles.hpp"
#include "ui/lanes/qt/LanePopover.hpp"
#include "ui/lanes/qt/OrvoDroppedFileProviders.hpp"
#include "ui/lanes/qt/OrvoLaneRow.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace cadenzio {

namespace {

constexpr double laneHeight = OrvoLanesListState::laneHeight;
constexpr int lanePoints = static_cast<int>(laneHeight);
/// How close to the top or bottom edge a drag scrolls the list, and by how much per move.
constexpr int dragScrollEdge = 24;
constexpr int dragScrollStep = 16;
/// The marker of the gap a drag would drop into.
constexpr double gapMarkerHeight = 4;

/// Runs work on the main thread from any thread.
void postToMainThread(double, std::function<void()> work) {
    // The first argument is ignored. The work is queued even when the caller is on the main
    // thread, so it does not run inside the call.
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

} // namespace

/// The scrolled content: the rows and the drop lane on the timeline background.
class OrvoLanesView::Document final : public QWidget {
public:
    // Promises Qt that painting covers every pixel asked for, so nothing is erased beforehand; the
    // fill of the event's rectangle keeps that promise.
    explicit Document(const DesignTokens& tokens) : tokens_(tokens) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), toQColor(tokens_.timelineBackground()));
    }

private:
    const DesignTokens& tokens_;
};

/// The lane after the last row: files dropped on it go to the end, a click asks for files.
class OrvoLanesView::DropLane final : public QWidget {
public:
    DropLane(OrvoLanesListState& state, const DesignTokens& tokens, QWidget* parent)
        : QWidget(parent), state_(state), tokens_(tokens) {}

protected:
    void paintEvent(QPaintEvent*) override {
        const OrvoDropLaneLook look = OrvoDropLaneLook::of(width(), state_.isDropTargeted(), tokens_);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF zone(look.zone.x, look.zone.y, look.zone.width, look.zone.height);
        if (look.fill) {
            QPainterPath shape;
            shape.addRoundedRect(zone, OrvoDropLaneLook::cornerRadius, OrvoDropLaneLook::cornerRadius);
            painter.fillPath(shape, toQColor(*look.fill));
        }
        // The dashed edge lies inside the shape.
        QPen pen(toQColor(look.border), OrvoDropLaneLook::borderWidth);
        pen.setDashPattern({OrvoDropLaneLook::dashLength, OrvoDropLaneLook::gapLength});
        // Qt's default square cap would lengthen each dash by half the pen width at both ends and
        // eat into the gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const double half = OrvoDropLaneLook::borderWidth / 2;
        // The path lies half a border inside the shape, so its radius shrinks by the same half:
        // with a radius of 8 and a border of 1 the path turns at 7.5 and its outer edge at 8.
        painter.drawRoundedRect(zone.adjusted(half, half, -half, -half), OrvoDropLaneLook::cornerRadius - half,
                                OrvoDropLaneLook::cornerRadius - half);
        painter.setFont(viewFont(OrvoDropLaneLook::textSize));
        painter.setPen(toQColor(look.textColor));
        const QString text = painter.fontMetrics().elidedText(QString::fromStdString(look.text), Qt::ElideRight,
                                                              static_cast<int>(zone.width()));
        painter.drawText(zone, Qt::AlignCenter, text);
    }

    void mousePressEvent(QMouseEvent* event) override {
        pressed_ = event->button() == Qt::LeftButton && hits(event->position());
        // Ignoring the press lets it go on to the parent when it misses the hit area.
        if (!pressed_) event->ignore();
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        // A click needs both the press and the release inside the hit area; letting go elsewhere
        // cancels it.
        const bool clicked = pressed_ && event->button() == Qt::LeftButton && hits(event->position());
        pressed_ = false;
        if (clicked) state_.dropLaneClicked();
    }

private:
    bool hits(QPointF point) const {
        const DrawRect area = OrvoDropLaneLook::of(width(), false, tokens_).hitArea;
        return QRectF(area.x, area.y, area.width, area.height).contains(point);
    }

    OrvoLanesListState& state_;
    const DesignTokens& tokens_;
    bool pressed_ = false;
};

/// The bar at the gap a drag over the rows would drop into.
class OrvoLanesView::GapMarker final : public QWidget {
public:
    GapMarker(const DesignTokens& tokens, QWidget* parent) : QWidget(parent), tokens_(tokens) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath capsule;
        capsule.addRoundedRect(QRectF(rect()), gapMarkerHeight / 2, gapMarkerHeight / 2);
        painter.fillPath(capsule, toQColor(tokens_.accent()));
    }

private:
    const DesignTokens& tokens_;
};

OrvoLanesView::OrvoLanesView(QWidget* parent) : OrvoLanesView(MainQueuePost(), parent) {}

// Each list makes an identity of its own, which travels in its row drags and lets draggedRow
// refuse rows of another list.
OrvoLanesView::OrvoLanesView(MainQueuePost post, QWidget* parent)
    : QScrollArea(parent), post_(post ? std::move(post) : qtMainQueuePost(this)), state_(post_),
      scrollHandle_([this] { return measure(); }, [this](double y) { scrollAnimated(y); }),
      identity_(QUuid::createUuid()), document_(new Document(tokens_)),
      dropLane_(new DropLane(state_, tokens_, document_)), gapMarker_(new GapMarker(tokens_, document_)),
      scrollAnimation_(new QPropertyAnimation(verticalScrollBar(), "value", this)) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // layOut sizes the document itself, so the scroll area must not stretch it.
    setWidgetResizable(false);
    setWidget(document_);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Whole milliseconds from seconds: 0.25 becomes 250.
    scrollAnimation_->setDuration(static_cast<int>(std::lround(OrvoListScrollHandle::animationSeconds * 1000)));
    scrollAnimation_->setEasingCurve(QEasingCurve::InOutQuad);
    state_.setOnChange([this](const OrvoLanesListState::Changes& changes) { stateChanged(changes); });
    state_.setFollow(
        [this](int current, std::optional<int> next, int rowCount) { scrollHandle_.follow(current, next, rowCount); });
    layOut();
}

OrvoLanesView::~OrvoLanesView() {
    // Cleared first, so that a change reported while the rows are being destroyed does not reach
    // stateChanged, which works on them.
    state_.setOnChange(nullptr);
    // The rows and the lanes' widgets go before the state and the tokens they use.
    delete takeWidget();
}

void OrvoLanesView::setInputs(OrvoLanesViewInputs inputs) {
    const std::vector<int> changed = state_.setInputs(std::move(inputs));
    const auto count = static_cast<std::size_t>(state_.rowCount());
    // Compared before the vectors are resized below. Going from 5 rows to 3 hides rows 3 and 4,
    // leaves them for later deletion and then drops their pointers.
    const bool countChanged = count != rows_.size();
    // Rows past the end go on a later turn: one of them may be calling back right now.
    for (std::size_t i = count; i < rows_.size(); ++i)
        if (rows_[i]) {
            rows_[i]->hide();
            rows_[i]->deleteLater();
        }
    rows_.resize(count, nullptr);
    stale_.resize(count, false);
    // Marked after the resize, since an index may belong to a row that has just been added. A row
    // without a widget needs no mark, as makeRow fetches its inputs anyway.
    for (const int index : changed) stale_[static_cast<std::size_t>(index)] = true;
    if (countChanged)
        layOut();
    else
        showRowsInView();
}

void OrvoLanesView::setTransport(const OrvoLanesViewInputs& transport) {
    // The number of rows is not touched here, so there is no new layout. Rows out of view keep
    // their mark and take the values when they are scrolled near.
    for (const int index : state_.setTransport(transport))
        if (static_cast<std::size_t>(index) < stale_.size()) stale_[static_cast<std::size_t>(index)] = true;
    showRowsInView();
}

void OrvoLanesView::setTokens(const DesignTokens& tokens) {
    // The document, the drop lane and the gap marker refer to this very object and need just a
    // repaint; the rows keep copies and have to be handed the new tokens.
    tokens_ = tokens;
    for (OrvoLaneRow* row : rows_)
        if (row) row->setTokens(tokens);
    document_->update();
    dropLane_->update();
    gapMarker_->update();
}

// Null for an index out of range and also for a row whose widget has not been made yet, so callers
// have to check.
OrvoLaneRow* OrvoLanesView::row(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < rows_.size() ? rows_[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

QWidget* OrvoLanesView::dropLane() const { return dropLane_; }

// Also used with the index one past the last row, which is the drop lane's place and the position
// of the last gap. With lanes 64 high, index 3 starts at 192.
QRect OrvoLanesView::rowRect(int index) const {
    const int width = std::max(viewport()->width() - static_cast<int>(OrvoLanesListState::trailingMargin), 0);
    return {0, index * lanePoints, width, lanePoints};
}

QMimeData* OrvoLanesView::rowDragData(int index) const {
    auto* data = new QMimeData;
    // The identity and the index are joined by one space. A UUID's text has none, so draggedRow
    // can split it into exactly two parts.
    data->setData(rowMimeType, (identity_.toString() + QLatin1Char(' ') + QString::number(index)).toUtf8());
    return data;
}

void OrvoLanesView::stateChanged(const OrvoLanesListState::Changes& changes) {
    for (const int index : changes.rows)
        if (static_cast<std::size_t>(index) < stale_.size()) stale_[static_cast<std::size_t>(index)] = true;
    showRowsInView();
    if (changes.dropLane) dropLane_->update();
    verticalScrollBar()->setEnabled(state_.canScroll());
    // Disabling the bar does not stop an animation that is already moving its value.
    if (!state_.canScroll()) scrollAnimation_->stop();
}

void OrvoLanesView::layOut() {
    const int width = viewport()->width();
    const int count = state_.rowCount();
    // One lane more than there are rows, for the drop lane: 3 rows of 64 give 256. The document is
    // never shorter than the viewport, so that its background fills the view.
    const int contentHeight = (count + 1) * lanePoints;
    document_->resize(width, std::max(contentHeight, viewport()->height()));
    for (int index = 0; index < count; ++index)
        if (OrvoLaneRow* lane = row(index)) lane->setGeometry(rowRect(index));
    dropLane_->setGeometry(rowRect(count));
    // Places the marker again for the new width while a drag is going on.
    setDropGap(dropGap_);
    showRowsInView();
}

// Adds a margin of one lane above and below the view. With lanes 64 high, a scroll value of 200
// and a viewport of 300, the range is 136 to 564: row 2 ends at 192 and row 8 starts at 512, so
// both count, while row 1 ends at 128 and row 9 starts at 576.
bool OrvoLanesView::isNearView(int index) const {
    const int top = verticalScrollBar()->value() - lanePoints;
    const int bottom = verticalScrollBar()->value() + viewport()->height() + lanePoints;
    return (index + 1) * lanePoints > top && index * lanePoints < bottom;
}

void OrvoLanesView::showRowsInView() {
    // The rows the view keeps: while new values are being taken, the state may already count others.
    const int count = std::min(state_.rowCount(), static_cast<int>(rows_.size()));
    const int first = std::max((verticalScrollBar()->value() - lanePoints) / lanePoints, 0);
    // The near rows form one unbroken run, so the first one past the bottom margin ends the loop.
    // In a long list the cost depends on the view's height, not on the number of rows.
    for (int index = first; index < count && isNearView(index); ++index) {
        if (!rows_[static_cast<std::size_t>(index)])
            makeRow(index);
        else if (stale_[static_cast<std::size_t>(index)])
            refreshRow(index);
    }
}

void OrvoLanesView::refreshRow(int index) {
    // The mark is cleared before the inputs go in, so a change reported meanwhile can set it
    // again.
    stale_[static_cast<std::size_t>(index)] = false;
    rows_[static_cast<std::size_t>(index)]->setInputs(state_.rowInputs(index));
}

OrvoLaneRow* OrvoLanesView::makeRow(int index) {
    auto* lane = new OrvoLaneRow(post_, document_);
    // Stored before anything is called on it, so a nested showRowsInView finds the row and does
    // not make a second one.
    rows_[static_cast<std::size_t>(index)] = lane;
    lane->setTokens(tokens_);
    lane->setGeometry(rowRect(index));
    refreshRow(index);
    // Lets eventFilter turn a press on the number into a drag of the row.
    lane->numberButton()->installEventFilter(this);
    // A new child stacks above its older siblings and would cover the marker.
    gapMarker_->raise();
    lane->show();
    return lane;
}

void OrvoLanesView::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    layOut();
    // Told after the layout, so that a scroll it asks for is measured with the sizes now in force.
    state_.shown();
}

bool OrvoLanesView::viewportEvent(QEvent* event) {
    const bool handled = QScrollArea::viewportEvent(event);
    // Watched on the viewport, whose size can also change when a scroll bar appears and the view
    // itself keeps its size.
    if (event->type() == QEvent::Resize) layOut();
    return handled;
}

void OrvoLanesView::scrollContentsBy(int dx, int dy) {
    QScrollArea::scrollContentsBy(dx, dy);
    // The wheel, the bar and the animation all end up here, so rows are made whichever way the
    // list moves.
    showRowsInView();
}

void OrvoLanesView::wheelEvent(QWheelEvent* event) {
    if (!state_.canScroll()) {
        // Accepted while scrolling is locked, so that the wheel does not move a scrolling parent
        // instead.
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

void OrvoLanesView::keyPressEvent(QKeyEvent* event) {
    if (!state_.canScroll()) {
        // Ignored, unlike the wheel, so that a parent can still use the key.
        event->ignore();
        return;
    }
    QScrollArea::keyPressEvent(event);
}

std::optional<OrvoListScrollHandle::Metrics> OrvoLanesView::measure() const {
    OrvoListScrollHandle::Metrics metrics;
    // Every row and the drop lane, placed or not: their places are fixed.
    const int rows = state_.rowCount() + 1;
    metrics.rows.reserve(static_cast<std::size_t>(rows));
    for (int index = 0; index < rows; ++index) metrics.rows.push_back({index * laneHeight, (index + 1) * laneHeight});
    metrics.visibleTop = verticalScrollBar()->value();
    metrics.visibleBottom = metrics.visibleTop + viewport()->height();
    metrics.contentHeight = document_->height();
    return metrics;
}

void OrvoLanesView::scrollAnimated(double y) {
    const int furthest = std::max(document_->height() - viewport()->height(), 0);
    // Kept within what the bar can reach: in a document 1000 high with a viewport of 300, a wish
    // for 850 becomes 700.
    const int target = std::clamp(static_cast<int>(std::lround(y)), 0, furthest);
    // Stopped before the comparison, so that asking for the present position also cancels a
    // movement under way.
    scrollAnimation_->stop();
    if (target == verticalScrollBar()->value()) return;
    scrollAnimation_->setStartValue(verticalScrollBar()->value());
    scrollAnimation_->setEndValue(target);
    scrollAnimation_->start();
}

bool OrvoLanesView::isScrolling() const { return scrollAnimation_->state() == QAbstractAnimation::Running; }

OrvoLanesView::DragKind OrvoLanesView::dragKind(const QMimeData* data) const {
    if (!data) return DragKind::none;
    // The row format is tested before the URLs, so a row drag that is refused is not taken for
    // files.
    if (data->hasFormat(rowMimeType))
        return draggedRow(data) && state_.rowMovesEnabled() ? DragKind::row : DragKind::none;
    return data->hasUrls() ? DragKind::files : DragKind::none;
}

std::optional<int> OrvoLanesView::draggedRow(const QMimeData* data) const {
    const QStringList parts = QString::fromUtf8(data->data(rowMimeType)).split(QLatin1Char(' '));
    // A row of another list fails on the identity, and malformed data on the number of parts.
    if (parts.size() != 2 || QUuid::fromString(parts[0]) != identity_) return std::nullopt;
    bool isNumber = false;
    const int index = parts[1].toInt(&isNumber);
    // The index is checked against the present count, since the list may have become shorter
    // during the drag.
    if (!isNumber || index < 0 || index >= state_.rowCount()) return std::nullopt;
    return index;
}

// Rounds to the nearest boundary between rows: with lanes 64 high, 90 gives gap 1 and 100 gives
// gap 2. At or below the end of the last row there is no gap, which stands for the drop lane.
std::optional<int> OrvoLanesView::gapAt(QPointF viewportPoint) const {
    const double y = viewportPoint.y() + verticalScrollBar()->value();
    const int count = state_.rowCount();
    if (y >= count * laneHeight) return std::nullopt;
    return std::clamp(static_cast<int>(std::lround(y / laneHeight)), 0, count);
}

void OrvoLanesView::setDropGap(std::optional<int> gap) {
    dropGap_ = gap;
    gapMarker_->setVisible(gap.has_value());
    if (!gap) return;
    const QRect row = rowRect(*gap);
    const int height = static_cast<int>(gapMarkerHeight);
    // Centred on the boundary, so a marker 4 high for a gap at 128 starts at 126. The first gap
    // would start at -2 and is held at 0.
    gapMarker_->setGeometry(row.x(), std::max(row.y() - height / 2, 0), row.width(), height);
    gapMarker_->raise();
}

void OrvoLanesView::scrollWhileDragging(QPointF viewportPoint) {
    if (!state_.canScroll()) return;
    QScrollBar* bar = verticalScrollBar();
    // Each move event scrolls one step, and the scroll bar keeps the value within its range.
    if (viewportPoint.y() < dragScrollEdge) bar->setValue(bar->value() - dragScrollStep);
    if (viewportPoint.y() > viewport()->height() - dragScrollEdge) bar->setValue(bar->value() + dragScrollStep);
}

void OrvoLanesView::dragEnterEvent(QDragEnterEvent* event) {
    switch (dragKind(event->mimeData())) {
    case DragKind::none: event->ignore(); return;
    case DragKind::files: event->acceptProposedAction(); break;
    case DragKind::row:
        // A row drag is a move whatever action the modifier keys propose.
        event->setDropAction(Qt::MoveAction);
        event->accept();
        break;
    }
    // Shows the gap or the targeted lane at once, without waiting for the first move.
    dragMoveEvent(event);
}

void OrvoLanesView::dragMoveEvent(QDragMoveEvent* event) {
    const DragKind kind = dragKind(event->mimeData());
    if (kind == DragKind::none) {
        event->ignore();
        return;
    }
    // Scrolls before the gap is worked out, because the gap depends on the scroll position.
    scrollWhileDragging(event->position());
    const std::optional<int> gap = gapAt(event->position());
    if (kind == DragKind::files) {
        setDropGap(gap);
        state_.setDropTargeted(!gap);
        event->acceptProposedAction();
    } else {
        // A row held below the last one goes to the end: with 5 rows that is gap 5. The drop lane
        // lights up for files alone.
        setDropGap(gap.value_or(state_.rowCount()));
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void OrvoLanesView::dragLeaveEvent(QDragLeaveEvent* event) {
    setDropGap(std::nullopt);
    state_.setDropTargeted(false);
    event->accept();
}

void OrvoLanesView::dropEvent(QDropEvent* event) {
    const QMimeData* data = event->mimeData();
    const DragKind kind = dragKind(data);
    const std::optional<int> gap = gapAt(event->position());
    // The feedback goes before the kind is examined, so a refused drop leaves no marker behind
    // either.
    setDropGap(std::nullopt);
    state_.setDropTargeted(false);
    if (kind == DragKind::none) {
        event->ignore();
        return;
    }
    if (kind == DragKind::row) {
        // Has a value here, since dragKind answers row just when draggedRow found one.
        const int index = *draggedRow(data);
        event->setDropAction(Qt::MoveAction);
        event->accept();
        // The gap is counted with the dragged row still in its old place.
        state_.rowsMoved({index}, gap.value_or(state_.rowCount()));
        return;
    }
    event->acceptProposedAction();
    const OrvoLanesListState::DropTarget target =
        gap ? OrvoLanesListState::DropTarget::betweenRows(*gap) : OrvoLanesListState::DropTarget::dropLane();
    // The files arrive later, when the list may be gone, hence the guarded pointer. The target is
    // copied now, so it stays the gap of the moment of the drop.
    OrvoDroppedFiles::load(droppedFileProviders(*data), postToMainThread,
                           [list = QPointer<OrvoLanesView>(this), target](std::vector<std::filesystem::path> files) {
                               if (list) list->state_.filesDropped(files, target);
                           });
}

bool OrvoLanesView::eventFilter(QObject* watched, QEvent* event) {
    const auto indexOf = [this](QObject* button) -> std::optional<int> {
        // Looked up by button at each press, so no index has to be stored with the button and kept
        // up to date.
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (rows_[i] && rows_[i]->numberButton() == button) return static_cast<int>(i);
        return std::nullopt;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        // Forgets an earlier press first, so that one with a modifier or another button cannot
        // continue it into a drag.
        pressedRow_.reset();
        if (press->button() == Qt::LeftButton && press->modifiers() == Qt::NoModifier) {
            pressedRow_ = indexOf(watched);
            pressPosition_ = press->globalPosition().toPoint();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (!pressedRow_ || !(move->buttons() & Qt::LeftButton) || !state_.rowMovesEnabled()) break;
        // Small movements stay part of a click until they add up to the platform's drag distance.
        if ((move->globalPosition().toPoint() - pressPosition_).manhattanLength() < QApplication::startDragDistance())
            break;
        // The press becomes a drag of the row, never a click of the number.
        static_cast<QAbstractButton*>(watched)->setDown(false);
        const int index = *pressedRow_;
        // Forgotten before the drag starts, because exec runs events of its own and the button may
        // not see the release.
        pressedRow_.reset();
        startRowDrag(index);
        return true;
    }
    case QEvent::MouseButtonRelease: pressedRow_.reset(); break;
    default: break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void OrvoLanesView::startRowDrag(int index) {
    auto* drag = new QDrag(this);
    drag->setMimeData(rowDragData(index));
    if (OrvoLaneRow* lane = row(index)) {
        const QPixmap header = lane->grab(QRect(0, 0, static_cast<int>(OrvoDropLaneLook::leadingSpace), lanePoints));
        drag->setPixmap(header);
        // Puts the cursor at the same spot on the picture as on the row itself.
        drag->setHotSpot(lane->mapFromGlobal(QCursor::pos()));
    }
    // Returns when the drag has ended; Qt deletes the drag object itself, and the object owns its
    // data.
    drag->exec(Qt::MoveAction);
}

} // namespace cadenzio
