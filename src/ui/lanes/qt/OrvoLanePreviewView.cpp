/*
 * Paints one row's waveform area from a draw list built out of the row state, and keeps the last
 * list, issue label and opacity so that a refresh can repaint just the places that differ. A
 * refresh hands the ruler a new router, places the badge element and compares; a paint builds the
 * list again and records it as the new base for comparison. The layout objects are temporaries
 * made from the same state, size, tokens and metrics, so painting, tooltip and fade handle agree
 * on where things lie. The state is held by reference and has to outlive the view.
 */
#include "ui/lanes/qt/OrvoLanePreviewView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/controls/qt/PointToolTip.hpp"
#include "ui/drawing/qt/DrawListRepaint.hpp"
#include "ui/lanes/LaneDrawListChanges.hpp"
#include "ui/lanes/OrvoLaneHeaderLook.hpp"
#include "ui/lanes/OrvoLanePreviewLayout.hpp"
#include "ui/lanes/qt/LaneDrawingPainter.hpp"
#include "ui/showtimeline/qt/LaneMediaPainter.hpp"

#include <QHelpEvent>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <span>

namespace cadenzio {

namespace {

/// Where the badge stands, when there is one.
void addPlace(std::vector<DrawRect>& places, const std::optional<MarovendaTrackLane::LaneLabel>& badge) {
    if (!badge) return;
    const ViewRect& rect = badge->background;
    places.push_back({rect.x, rect.y, rect.width, rect.height});
}

} // namespace

OrvoLanePreviewView::OrvoLanePreviewView(const OrvoLaneRowState& state, QWidget* parent)
    : QWidget(parent), state_(state), ruler_(new RulerScrubView(this)), stopAfterBadge_(new QWidget(this)) {
    // Without a system background, the places that no layer draws show what lies behind the row.
    setAttribute(Qt::WA_NoSystemBackground);
    // Drawn by this view; the element only names it, and the mouse goes through to the ruler.
    stopAfterBadge_->setObjectName("stopAfterBadge");
    stopAfterBadge_->setAttribute(Qt::WA_TransparentForMouseEvents);
    stopAfterBadge_->setAccessibleName(QString::fromStdString(L("Stop after this song")));
    stopAfterBadge_->hide();
}

DrawSize OrvoLanePreviewView::areaSize() const { return {static_cast<double>(width()), static_cast<double>(height())}; }

void OrvoLanePreviewView::setTokens(const DesignTokens& tokens) {
    if (tokens == tokens_) return;
    tokens_ = tokens;
    update();
}

void OrvoLanePreviewView::refresh() {
    ruler_->setRouter(state_.router(areaSize()));
    placeStopAfterBadge();
    LaneDrawList list = drawList();
    std::optional<MarovendaTrackLane::LaneLabel> issue = issueBadge();
    const double opacity = OrvoLaneHeaderLook::previewOpacityOf(state_.inputs());
    // The opacity applies to the picture as a whole, so a change from 1 to 0.5, say, alters
    // everything drawn and no list of places is worked out.
    if (opacity != shownOpacity_) {
        update();
    } else {
        DrawListChanges::Places places = LaneDrawListChanges::of(shown_, list);
        // The issue label is not part of the draw list, so a changed one is added by hand: the old
        // place to be erased and the new one to be drawn.
        if (places && issue != shownIssue_) {
            addPlace(*places, shownIssue_);
            addPlace(*places, issue);
        }
        repaintChanges(*this, places);
    }
    // Kept before the paint has happened: a second refresh in the same turn has to compare with
    // this list, not with the one last painted.
    shown_ = std::move(list);
    shownIssue_ = std::move(issue);
    shownOpacity_ = opacity;
}

LaneDrawList OrvoLanePreviewView::drawList() {
    return OrvoLanePreviewLayout(state_.inputs(), state_.previews(), state_.fadeEditor(), areaSize(), tokens_, metrics_)
        .drawList();
}

std::optional<MarovendaTrackLane::LaneLabel> OrvoLanePreviewView::issueBadge() {
    const std::string& issue = state_.inputs().lane.issue;
    if (issue.empty()) return std::nullopt;
    return MarovendaTrackLane::issueBadge(issue, tokens_, metrics_);
}

void OrvoLanePreviewView::placeStopAfterBadge() {
    const OrvoLanePreviewLayout layout(state_.inputs(), state_.previews(), state_.fadeEditor(), areaSize(), tokens_,
                                       metrics_);
    const auto mark = layout.stopAfterMark();
    if (!mark) {
        stopAfterBadge_->hide();
        return;
    }
    const DrawRect badge = mark->badge.rect;
    // Rounded outwards to whole units so that the element covers all of the badge: one from 10.4
    // to 30.6 gets an element from 10 to 31.
    stopAfterBadge_->setGeometry(QRectF(badge.x, badge.y, badge.width, badge.height).toAlignedRect());
    stopAfterBadge_->show();
}

QRect OrvoLanePreviewView::fadeHandleRect() {
    const OrvoLaneFadeLayers layers(state_.inputs(), state_.previews(), state_.fadeEditor(), areaSize(), tokens_,
                                    metrics_);
    const DrawRect rect = layers.fadeHandleRect();
    return QRectF(rect.x, rect.y, rect.width, rect.height).toAlignedRect();
}

QString OrvoLanePreviewView::toolTipAt(QPointF point) {
    const OrvoLanePreviewLayout layout(state_.inputs(), state_.previews(), state_.fadeEditor(), areaSize(), tokens_,
                                       metrics_);
    const auto whole = layout.fileNameWholeText();
    if (!whole || !QRectF(whole->area.x, whole->area.y, whole->area.width, whole->area.height).contains(point))
        return {};
    return QString::fromStdString(whole->text);
}

bool OrvoLanePreviewView::event(QEvent* event) {
    // The ruler over the area answers first with its handles' tips and passes the rest on here.
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    showPointToolTip(*this, *help, toolTipAt(help->pos()));
    // Reported as handled even where there is no text.
    return true;
}

void OrvoLanePreviewView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ruler_->setGeometry(rect());
    // The router is made for the area's size, so a resize needs a new one although the row state
    // is the same.
    ruler_->setRouter(state_.router(areaSize()));
    placeStopAfterBadge();
}

void OrvoLanePreviewView::paintEvent(QPaintEvent*) {
    // A repaint can come without a refresh, after a resize for instance, so the list is built from
    // the present state instead of taken from the last refresh.
    shown_ = drawList();
    shownIssue_ = issueBadge();
    shownOpacity_ = OrvoLaneHeaderLook::previewOpacityOf(state_.inputs());
    const LaneDrawList& list = shown_;
    const double opacity = shownOpacity_;
    const auto paintLayers = [&](QPainter& target) {
        // The result is the number of leading items already painted: with 2 of 9, the call below
        // starts at the third.
        const std::size_t envelopes = envelopes_.paint(target, list);
        paintLaneDrawList(target, std::span<const LaneDrawItem>(list).subspan(envelopes));
    };
    QPainter painter(this);
    painter.setClipRect(rect());
    // A song that cannot play says why, over its waveform and never dimmed.
    const auto paintIssue = [&] {
        if (shownIssue_) paintLaneLabel(painter, *shownIssue_);
    };
    if (opacity >= 1) {
        paintLayers(painter);
        paintIssue();
        return;
    }
    // Dimmed as one picture, so that overlapping layers do not show through each other.
    const qreal scale = devicePixelRatioF();
    // Sized in device pixels and rounded up, so that no edge is cut: 301 wide at a scale of 1.5
    // gives 451.5 and so 452. The ratio set below lets the layers keep drawing in the view's own
    // coordinates.
    QImage picture(QSize(static_cast<int>(std::ceil(width() * scale)), static_cast<int>(std::ceil(height() * scale))),
                   QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(scale);
    // A new QImage holds undefined pixels, so it is cleared before the layers go on.
    picture.fill(Qt::transparent);
    {
        // The block ends this painter before the picture is drawn from.
        QPainter layers(&picture);
        paintLayers(layers);
    }
    painter.setOpacity(opacity);
    painter.drawImage(QPointF(0, 0), picture);
    painter.setOpacity(1);
    paintIssue();
}

} // namespace cadenzio
