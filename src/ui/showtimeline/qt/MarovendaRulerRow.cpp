/*
 * Lays out and paints the row above the lanes and passes its clicks and drags on. refresh() pulls
 * the song, theme and times from the owning view, updates the buttons, recomputes the bar numbers
 * when their inputs changed, gives the mouse layer a new router and requests a repaint.
 * paintEvent() then draws from the view's current values and the cached bar numbers. Trim and
 * marker drags go to the view as previews and are committed when the drag ends, while button
 * clicks call the host's callbacks. The view must outlive the row, which holds it by reference.
 */
#include "ui/showtimeline/qt/MarovendaRulerRow.hpp"

#include "core/localization/Localization.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/lanes/qt/RulerScrubView.hpp"
#include "ui/showtimeline/MarovendaTimelineLayout.hpp"
#include "ui/showtimeline/qt/MarovendaTimelineView.hpp"
#include "ui/showtimeline/qt/SymbolIconButton.hpp"
#include "ui/theme/SystemColors.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <cmath>

namespace cadenzio {

namespace Layout = MarovendaTimelineLayout;
namespace Ruler = MarovendaRuler;

namespace {

// Indexes TrackKind::allCases() and the result of addTrackButtons() without a bounds check, so
// both must hold at least this many entries. The same number is the index of the import button in
// buttons_.
constexpr int addButtonCount = 7;

/// A tab with round corners on the side it points to.
QPainterPath trimTab(const QRectF& rect, bool pointsRight) {
    const double r = Ruler::trimTabCornerRadius;
    QPainterPath path;
    if (pointsRight) {
        path.moveTo(rect.topLeft());
        path.lineTo(rect.right() - r, rect.top());
        // The rectangle's corner is the control point of the curve, which starts and ends one
        // radius away from it. The side at the trim edge keeps its square corners.
        path.quadTo(rect.topRight(), QPointF(rect.right(), rect.top() + r));
        path.lineTo(rect.right(), rect.bottom() - r);
        path.quadTo(rect.bottomRight(), QPointF(rect.right() - r, rect.bottom()));
        path.lineTo(rect.bottomLeft());
    } else {
        path.moveTo(rect.topRight());
        path.lineTo(rect.bottomRight());
        path.lineTo(rect.left() + r, rect.bottom());
        path.quadTo(rect.bottomLeft(), QPointF(rect.left(), rect.bottom() - r));
        path.lineTo(rect.left(), rect.top() + r);
        path.quadTo(rect.topLeft(), QPointF(rect.left() + r, rect.top()));
    }
    path.closeSubpath();
    return path;
}

} // namespace

// Creates the child widgets and connects them once; symbols, texts and positions are set by
// refresh(). The children are owned by this widget through Qt's parent link, so the raw pointers
// need no delete.
MarovendaRulerRow::MarovendaRulerRow(MarovendaTimelineView& view)
    : QWidget(&view), view_(view), scrub_(new RulerScrubView(this)) {
    // Qt does not erase the widget before painting, so the faded fills of paintEvent() blend with
    // what the parent has drawn beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    for (int i = 0; i <= addButtonCount; ++i) {
        auto* button = new SymbolIconButton(this);
        buttons_.push_back(button);
        if (i < addButtonCount) {
            const TrackKind kind = TrackKind::allCases()[static_cast<std::size_t>(i)];
            // The kind is captured by value, but the callback is looked up at the moment of the
            // click. A host update that replaces it therefore needs no new connection.
            connect(button, &QAbstractButton::clicked, this, [this, kind] {
                if (view_.timeline().onAddTrack) view_.timeline().onAddTrack(kind);
            });
        } else {
            connect(button, &QAbstractButton::clicked, this, [this] {
                if (view_.timeline().onImportMarovenda) view_.timeline().onImportMarovenda();
            });
        }
    }
}

QRectF MarovendaRulerRow::rulerRect() const {
    return {Layout::headerWidth, 0, view_.laneWidth(), static_cast<double>(height())};
}

// Safe to repeat: connections are not touched and the bar numbers are kept while their key is
// unchanged.
void MarovendaRulerRow::refresh() {
    const MarovendaTimeline& timeline = view_.timeline();
    const DesignTokens& tokens = view_.tokens();
    const std::vector<Layout::HeaderButton> adds = Layout::addTrackButtons(timeline.song, timeline.canAddTrack);
    // Runs one past the add buttons; the last pass is the import button and must not index adds.
    for (int i = 0; i <= addButtonCount; ++i) {
        const bool isImport = i == addButtonCount;
        const Layout::HeaderButton button =
            isImport ? Layout::importButton(timeline.canAddTrack) : adds[static_cast<std::size_t>(i)];
        SymbolIconButton* widget = buttons_[static_cast<std::size_t>(i)];
        widget->setSymbol(button.symbol, isImport ? Layout::importSymbolSize : Layout::addSymbolSize, tokens.accent());
        widget->setEnabled(button.enabled);
        widget->setOpacity(button.opacity);
        widget->setToolTip(QString::fromStdString(button.help));
        widget->setAccessibleName(QString::fromStdString(button.accessibilityLabel));
    }

    const double laneWidth = rulerRect().width();
    const std::optional<ClickSettings> settings = Ruler::clickSettingsForRuler(timeline.song);
    // Holds every input of the bar numbers. A new input to Ruler::barNumbers() must be added here
    // too, or old numbers would stay on screen after it changes.
    BarKey key{settings, timeline.song.markers, view_.times().durationSeconds, laneWidth};
    // An empty barKey_ differs from any key, so the first refresh computes the numbers. The key is
    // moved into barKey_ only after its duration has been read.
    if (barKey_ != key) {
        barNumbers_ = settings ? Ruler::barNumbers(*settings, timeline.song.markers, key.durationSeconds, laneWidth)
                               : std::vector<Ruler::BarNumber>{};
        barKey_ = std::move(key);
    }
    // Without imported media there is no scrubbing or trimming; paintEvent() stops after the time
    // labels under the same condition.
    scrub_->setVisible(timeline.song.hasImportedMedia());
    refreshRouter();
    layOut();
    update();
}

// Needs no repaint, because paintEvent() does not draw the playhead; only the router's geometry
// contains it.
void MarovendaRulerRow::playheadMoved() { refreshRouter(); }

// The router holds a snapshot of times, size, playhead and markers, so it is rebuilt whole
// whenever one of them changes. Markers being dragged enter with their preview times.
void MarovendaRulerRow::refreshRouter() {
    const MarovendaTimeline& timeline = view_.timeline();
    const QRectF ruler = rulerRect();
    TimelineRulerScrubRouter router;
    router.geometry = Ruler::scrubGeometry(view_.times(), {ruler.width(), ruler.height()}, timeline.playheadSeconds);
    router.markers = Ruler::rulerMarkers(timeline.song.markers, view_.state().previewMarkerTimes());
    // The reports arrive on a later turn, when the view may be gone.
    QPointer<MarovendaTimelineView> view(&view_);
    router.callbacks.onScrub = view_.hostCallback(&MarovendaTimeline::onTimelineScrub);
    // During a drag only the view's preview changes. The end report carries no time, so the commit
    // relies on the preview left by the last drag report.
    router.callbacks.onTrimStartDrag = [view](double seconds) {
        if (view) view->previewTrimStart(seconds);
    };
    router.callbacks.onTrimEndDrag = [view](double seconds) {
        if (view) view->previewTrimEnd(seconds);
    };
    router.callbacks.onTrimDragBegan = view_.hostCallback(&MarovendaTimeline::onTrimInteractionBegan);
    router.callbacks.onTrimDragEnded = [view] {
        if (view) view->commitTrimPreview();
    };
    router.callbacks.onMarkerDrag = [view](const Uuid& id, double seconds) {
        if (view) view->previewMarker(id, seconds);
    };
    router.callbacks.onMarkerDragEnded = [view] {
        if (view) view->commitMarkerPreview();
    };
    router.callbacks.onMarkerDoubleClick = view_.hostCallback(&MarovendaTimeline::onEditMarker);
    router.callbacks.onMarkerDelete = view_.hostCallback(&MarovendaTimeline::onDeleteMarker);
    scrub_->setRouter(router);
}

// Buttons stand edge to edge from the left, button i at i times the button width. The top is
// rounded to a whole pixel: a row 31 high with buttons 20 high gives 5.5, hence 6.
void MarovendaRulerRow::layOut() {
    const double buttonTop = (height() - Layout::headerButtonSize.height) / 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setGeometry(static_cast<int>(Layout::headerButtonSize.width * static_cast<double>(i)),
                                 static_cast<int>(std::round(buttonTop)),
                                 static_cast<int>(Layout::headerButtonSize.width),
                                 static_cast<int>(Layout::headerButtonSize.height));
    // The aligned rectangle is the smallest whole-pixel one that contains the ruler, so a
    // fractional lane width loses no strip at the edge.
    scrub_->setGeometry(rulerRect().toAlignedRect());
}

// A full refresh, since the size enters the router's geometry and the ruler's width is part of the
// bar numbers' key.
void MarovendaRulerRow::resizeEvent(QResizeEvent*) { refresh(); }

void MarovendaRulerRow::paintEvent(QPaintEvent*) {
    const MarovendaTimeline& timeline = view_.timeline();
    const DesignTokens& tokens = view_.tokens();
    const double rowHeight = height();
    const QRectF ruler = rulerRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(0, 0, Layout::headerWidth, rowHeight),
                     toQColor(tokens.trackHeaderBackground().fadedTo(Layout::rulerHeaderOpacity)));
    // Reaches to the row's right edge, not just across the ruler. The maximum avoids a negative
    // width when the row is narrower than the header.
    painter.fillRect(QRectF(Layout::headerWidth, 0, std::max(0.0, width() - Layout::headerWidth), rowHeight),
                     toQColor(tokens.trackHeaderBackground().fadedTo(Layout::rulerOpacity)));

    // From here on x = 0 is the ruler's left edge, which the positions from Ruler count from.
    // Nothing restores the shift, as the painter ends with this call.
    painter.translate(ruler.left(), 0);
    // The time labels: a tick above each text, the pair centred on its time.
    const QFont labelFont = toQFont(Ruler::timeLabelFont);
    const QFontMetricsF labelMetrics(labelFont);
    const double stackHeight = Ruler::tickHeight + labelMetrics.height();
    // Tick and text are centred vertically as one block: with a tick of 4, text 12 high and a row
    // of 28, the block starts at 14 - 8 = 6. Drawing at a point sets the baseline, hence the
    // ascent added below.
    const double stackTop = rowHeight / 2 - stackHeight / 2;
    painter.setFont(labelFont);
    for (const Ruler::TimeLabel& label : Ruler::timeLabels(view_.times().durationSeconds, ruler.width())) {
        painter.fillRect(QRectF(label.centreX - Ruler::tickWidth / 2, stackTop, Ruler::tickWidth, Ruler::tickHeight),
                         toQColor(tokens.textSecondary().fadedTo(Ruler::tickOpacity)));
        const QString text = QString::fromStdString(label.text);
        painter.setPen(toQColor(tokens.textSecondary()));
        painter.drawText(QPointF(label.centreX - labelMetrics.horizontalAdvance(text) / 2,
                                 stackTop + Ruler::tickHeight + labelMetrics.ascent()),
                         text);
    }
    if (!timeline.song.hasImportedMedia()) return;

    const QFont barFont = toQFont(Ruler::barNumberFont);
    const QFontMetricsF barMetrics(barFont);
    painter.setFont(barFont);
    painter.setPen(toQColor(systemTeal(tokens.theme())));
    for (const Ruler::BarNumber& bar : barNumbers_)
        painter.drawText(QPointF(bar.x + Ruler::barNumberInset, rowHeight - Ruler::barNumberRise + barMetrics.ascent()),
                         QString::number(bar.bar));

    const QFont flagFont = toQFont(Ruler::flagFont);
    const QFontMetricsF flagMetrics(flagFont);
    painter.setFont(flagFont);
    // Uses the same preview times as the router, so a dragged flag and its mouse target move
    // together. Where flags overlap, the later one covers the earlier.
    for (const Ruler::MarkerFlag& flag : Ruler::markerFlags(timeline.song.markers, view_.state().previewMarkerTimes(),
                                                            view_.times().durationSeconds, ruler.width())) {
        const QColor color = toQColor(flag.color);
        painter.fillRect(QRectF(flag.lineX - Ruler::markerLineWidth / 2, 0, Ruler::markerLineWidth, rowHeight), color);
        const QString text = QString::fromStdString(flag.text);
        const QRectF box(flag.flagX, Ruler::flagTop,
                         flagMetrics.horizontalAdvance(text) + 2 * Ruler::flagHorizontalPadding, flagMetrics.height());
        QPainterPath background;
        background.addRoundedRect(box, Ruler::flagCornerRadius, Ruler::flagCornerRadius);
        painter.fillPath(background, color);
        painter.setPen(Qt::white);
        painter.drawText(QPointF(box.left() + Ruler::flagHorizontalPadding, box.top() + flagMetrics.ascent()), text);
    }

    // Drawn last, so the tabs stay visible over marker lines and flags. The start tab points right
    // and the end tab left, both into the trimmed region.
    const Ruler::TrimTabs tabs = Ruler::trimTabs(view_.times(), {ruler.width(), rowHeight});
    painter.fillPath(trimTab(QRectF(tabs.start.x, tabs.start.y, tabs.start.width, tabs.start.height), true),
                     toQColor(tokens.meterGreen()));
    painter.fillPath(trimTab(QRectF(tabs.end.x, tabs.end.y, tabs.end.width, tabs.end.height), false),
                     toQColor(tokens.meterYellow()));
}

} // namespace cadenzio
