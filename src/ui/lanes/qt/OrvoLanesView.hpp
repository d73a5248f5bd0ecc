// The playlist of the main window: a vertical list of lane rows, one for each
// playlist entry in playlist order, followed by the drop lane through which files
// are added, all on the timeline background. The window hands it the lanes, the
// transport's positions, the selection and its callbacks on every update, and
// the list reports each action back by the entry's index or the lane's id.
//
// Besides placing the rows it moves entries (a drag on a row's number moves the
// row through the list; a drag on the rest of a row's header moves it by whole
// lanes through the rows' reorder hooks), takes files dropped between rows or
// onto the drop lane, and scrolls to keep the current and the next song in view
// when either changes. What it decides is OrvoLanesListState's; the widget
// measures, paints and forwards events.
//
// Rows are made when they first come near the visible area and are kept after;
// a row whose values changed while it was out of view is brought up to date
// when it comes back, so one update costs the comparison of the lanes and the
// refresh of the rows on screen.
#pragma once

#include "ui/controls/MainQueuePost.hpp"
#include "ui/lanes/OrvoLanesListState.hpp"
#include "ui/lanes/OrvoListScrollHandle.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QScrollArea>
#include <QUuid>

#include <optional>
#include <vector>

class QMimeData;
class QPropertyAnimation;

namespace cadenzio {

class OrvoLaneRow;

class OrvoLanesView final : public QScrollArea {
    Q_OBJECT

public:
    /// The type of the data a row's drag carries within one list.
    static constexpr const char* rowMimeType = "application/x-cadenzio-orvo-lane-row";

    explicit OrvoLanesView(QWidget* parent = nullptr);
    /// With queued work (following playback, the rows' own) posted through `post`;
    /// an empty one posts to this list's event loop. Dropped files always arrive
    /// through the event loop, whatever thread loaded them.
    OrvoLanesView(MainQueuePost post, QWidget* parent);
    ~OrvoLanesView() override;

    void setInputs(OrvoLanesViewInputs inputs);
    /// Takes only where the transport stands (OrvoLanesListState::setTransport): the
    /// rows it moved on are refreshed, the lanes are kept.
    void setTransport(const OrvoLanesViewInputs& transport);
    void setTokens(const DesignTokens& tokens);
    const OrvoLanesListState& state() const { return state_; }

    /// The row of an entry once it has been made, else null.
    OrvoLaneRow* row(int index) const;
    QWidget* dropLane() const;
    /// Where row `index` lies in the scrolled content (the drop lane at the row count).
    QRect rowRect(int index) const;
    /// The data of a drag of row `index`, which only this list accepts.
    QMimeData* rowDragData(int index) const;
    /// The gap a drag over the rows would drop into now; none while none is over them.
    std::optional<int> dropGap() const { return dropGap_; }
    /// Whether the list is on its way to keep the current and the next song in view.
    bool isScrolling() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Document;
    class DropLane;
    class GapMarker;
    enum class DragKind { none, files, row };

    void stateChanged(const OrvoLanesListState::Changes& changes);
    void layOut();
    /// Makes the rows near the visible area and brings those out of date up to date.
    void showRowsInView();
    void refreshRow(int index);
    bool isNearView(int index) const;
    OrvoLaneRow* makeRow(int index);
    std::optional<OrvoListScrollHandle::Metrics> measure() const;
    void scrollAnimated(double y);
    DragKind dragKind(const QMimeData* data) const;
    std::optional<int> draggedRow(const QMimeData* data) const;
    /// The gap under a point of the viewport, or none over the drop lane.
    std::optional<int> gapAt(QPointF viewportPoint) const;
    void setDropGap(std::optional<int> gap);
    void scrollWhileDragging(QPointF viewportPoint);
    void startRowDrag(int index);

    MainQueuePost post_;
    OrvoLanesListState state_;
    OrvoListScrollHandle scrollHandle_;
    DesignTokens tokens_;
    QUuid identity_;
    Document* document_;
    DropLane* dropLane_;
    GapMarker* gapMarker_;
    QPropertyAnimation* scrollAnimation_;
    std::vector<OrvoLaneRow*> rows_;
    std::vector<bool> stale_;
    std::optional<int> dropGap_;
    /// A press on a row's number that may become a drag of the row.
    std::optional<int> pressedRow_;
    QPoint pressPosition_;
};

} // namespace cadenzio
