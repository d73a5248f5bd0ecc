/*
 * Draws the load bars and the dropout badge, and runs the details panel that hangs below them. New
 * values go to the accessibility description, to the panel if it is open, and to a repaint; the
 * painting code derives rows and segments from them again each time. Pointer events feed the hover
 * state, whose change callback shows or hides the panel. The panel is a separate overlay that
 * reads text and colours from the indicator, so it must not outlive it.
 */
#include "ui/performance/qt/PerformanceIndicatorView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/controls/qt/QtMainQueue.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace cadenzio {
namespace {

constexpr double rowHeight = 9;
constexpr double rowSpacing = 1;
constexpr double itemSpacing = 4;
constexpr double labelWidth = 22;
constexpr double valueWidth = 34;
constexpr double barHeight = 5;
constexpr double badgeSpacing = 8;
constexpr double badgeWidth = 26;
constexpr double badgeHeight = 28;
// Three rows and two gaps make 29, one more than the badge, so the rows set the height in
// sizeHint.
constexpr double rowsHeight = 3 * rowHeight + 2 * rowSpacing;
constexpr double detailsOffset = 38;
constexpr double detailsPadding = 10;
constexpr double detailsLineSpacing = 3;
constexpr double detailsCornerRadius = 6;
// Room around the details box inside its overlay for what is drawn outside the box. The overlay's
// size includes it twice, and its position is shifted back by it so that the box itself lines up
// with the indicator.
constexpr int shadowMargin = 10;
constexpr WindowOverlay::PanelLook detailsLook{.cornerRadius = detailsCornerRadius,
                                               .surfaceOpacity = 0.98,
                                               .shadowRadius = 6,
                                               .shadowStep = 2,
                                               .shadowDrop = 3,
                                               .ringOpacity = 0.3 * 0.3};

QFont labelFont() { return viewFont(7, QFont::Bold); }
QFont valueFont() { return viewFont(8, QFont::DemiBold, FontDesign::monospaced); }
QFont badgeFont() { return viewFont(9, QFont::Bold, FontDesign::monospaced); }
QFont detailsFont() { return viewFont(11); }

} // namespace

/// The panel of sentences, hanging below the indicator's trailing edge; it takes no clicks.
class PerformanceIndicatorView::Details : public WindowOverlay {
public:
    explicit Details(PerformanceIndicatorView& indicator) : WindowOverlay(indicator), indicator_(indicator) {}

    // Used for opening and also for refreshing an open panel: it fetches the text again, because a
    // new line count or a longer sentence changes the size and, with the right edge fixed, the
    // position too.
    void present() {
        lines_ = QString::fromStdString(indicator_.details()).split(QLatin1Char('\n'));
        const QFontMetricsF metrics(detailsFont());
        double width = 0;
        for (const QString& line : lines_) width = std::max(width, metrics.horizontalAdvance(line));
        // Splitting yields at least one entry even for an empty text, so the number of gaps never
        // goes below zero.
        const double height = lines_.size() * metrics.height() + (lines_.size() - 1) * detailsLineSpacing;
        box_ = QSizeF(std::ceil(width) + 2 * detailsPadding, std::ceil(height) + 2 * detailsPadding);
        resize(static_cast<int>(box_.width()) + 2 * shadowMargin, static_cast<int>(box_.height()) + 2 * shadowMargin);
        // Puts the right edge of the box on the indicator's right edge. For an indicator 144 wide
        // and a box 200 wide, x is 144 - 200 - 10 = -66, and the box, 10 further in, runs from -56
        // to 144.
        showAt(QPoint(indicator_.width() - static_cast<int>(box_.width()) - shadowMargin,
                      static_cast<int>(detailsOffset) - shadowMargin));
        // New text can have the same size and place as the old, so the repaint is requested
        // explicitly.
        update();
    }

    QRectF box() const { return {double(shadowMargin), double(shadowMargin), box_.width(), box_.height()}; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        const DesignTokens& tokens = indicator_.tokens_;
        const QRectF frame = box();
        paintPanel(painter, frame, detailsLook, tokens);
        painter.setFont(detailsFont());
        painter.setPen(toQColor(tokens.textPrimary()));
        const double lineHeight = QFontMetricsF(detailsFont()).height();
        double y = frame.top() + detailsPadding;
        for (const QString& line : lines_) {
            painter.drawText(QRectF(frame.left() + detailsPadding, y, frame.width(), lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight + detailsLineSpacing;
        }
    }

private:
    // Tokens are read through this reference at paint time, not copied, so after a theme change a
    // repaint of the panel is enough.
    PerformanceIndicatorView& indicator_;
    QStringList lines_;
    QSizeF box_;
};

PerformanceIndicatorView::PerformanceIndicatorView(std::function<void()> onReset, double barWidth, QWidget* parent)
    : QWidget(parent), onReset_(std::move(onReset)), barWidth_(barWidth), hover_(qtMainQueuePost(this)) {
    hover_.setOnChange([this] { showDetails(); });
    setAccessibleName(QString::fromStdString(L("Computer load")));
    // Empty values give the accessibility description its "not available yet" text before the
    // owner sends statistics.
    setValues({});
}

// The panel holds a reference to this object and has to go with it. The guarded pointer is null if
// the panel was destroyed earlier, and deleting null does nothing.
PerformanceIndicatorView::~PerformanceIndicatorView() { delete details_.data(); }

// With the default bar width of 46 the sum is 22 + 4 + 46 + 4 + 34 + 8 + 26 = 144, and the height
// is 29.
QSize PerformanceIndicatorView::sizeHint() const {
    const double width = labelWidth + itemSpacing + barWidth_ + itemSpacing + valueWidth + badgeSpacing + badgeWidth;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::max(rowsHeight, badgeHeight))};
}

void PerformanceIndicatorView::setValues(Values values) {
    values_ = std::move(values);
    setAccessibleDescription(QString::fromStdString(details()));
    if (details_ && details_->isVisible()) details_->present();
    update();
}

void PerformanceIndicatorView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
    if (details_) details_->update();
}

void PerformanceIndicatorView::setTimeOfDay(PerformanceIndicatorContent::TimeOfDay timeOfDay) {
    timeOfDay_ = std::move(timeOfDay);
    // Passes a copy of the current values through setValues, so that the description and an open
    // panel pick up the new time format.
    setValues(values_);
}

std::string PerformanceIndicatorView::details() const {
    return PerformanceIndicatorContent::details(values_.stats, values_.sessionPeak, values_.dropouts, values_.isRemote,
                                                timeOfDay_);
}

// The panel object is kept after closing, so its existence alone does not mean that it is open.
QWidget* PerformanceIndicatorView::detailsPanel() const {
    return details_ && details_->isVisible() ? details_.data() : nullptr;
}

// Centres the block of rows in the widget and the bar in its row. At a height of 29, row 1 starts
// at 10 and its bar at 12. The painting code places labels and values from this frame, so a change
// here moves the whole row.
QRectF PerformanceIndicatorView::barFrame(int row) const {
    const double top = (height() - rowsHeight) / 2 + row * (rowHeight + rowSpacing);
    return {labelWidth + itemSpacing, top + (rowHeight - barHeight) / 2, barWidth_, barHeight};
}

QRectF PerformanceIndicatorView::badgeFrame() const {
    const double x = labelWidth + itemSpacing + barWidth_ + itemSpacing + valueWidth + badgeSpacing;
    return {x, (height() - badgeHeight) / 2, badgeWidth, badgeHeight};
}

// Runs after the hover state has changed, so it reads the new state. The panel is created at the
// first opening and reused later.
void PerformanceIndicatorView::showDetails() {
    if (hover_.showsDetails()) {
        if (!details_) details_ = new Details(*this);
        details_->present();
    } else if (details_) {
        details_->hide();
    }
}

void PerformanceIndicatorView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const auto rows = PerformanceIndicatorContent::rows(values_.stats);
    for (int i = 0; i < 3; ++i) {
        const PerformanceRow& row = rows[static_cast<std::size_t>(i)];
        const QRectF bar = barFrame(i);
        const QRectF line(0, bar.center().y() - rowHeight / 2, labelWidth, rowHeight);
        painter.setFont(labelFont());
        painter.setPen(toQColor(tokens_.textSecondary()));
        // Growing the 9 high line by 2 above and below gives the glyphs more room and keeps the
        // text centred on the bar. The value text uses the same margins.
        painter.drawText(line.adjusted(0, -2, 0, 2), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(row.label));
        paintBar(painter, bar, row);
        painter.setFont(valueFont());
        painter.setPen(toQColor(tokens_.textPrimary().fadedTo(0.9)));
        painter.drawText(QRectF(bar.right() + itemSpacing, line.top() - 2, valueWidth, rowHeight + 4),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromStdString(row.text));
    }
    paintBadge(painter, badgeFrame());
}

void PerformanceIndicatorView::paintBar(QPainter& painter, const QRectF& frame, const PerformanceRow& row) {
    painter.save();
    // Segments are computed from a zero origin, so the painter moves to the bar's corner; the
    // restore at the end undoes the shift for the next row.
    painter.translate(frame.topLeft());
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(tokens_.meterTrough().fadedTo(0.92)));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), frame.size()), 1, 1);
    for (const PerformanceSegment& segment :
         PerformanceIndicatorContent::segments(toViewSize(frame.size()), row.value, row.yellow, row.red)) {
        const RgbaColor& colour = segment.level == PerformanceLimits::Level::critical ? tokens_.meterRed()
                                  : segment.level == PerformanceLimits::Level::high   ? tokens_.meterYellow()
                                                                                      : tokens_.meterGreen();
        // Unlit segments keep their level's colour, only faint, so the yellow and red zones can be
        // seen on an empty bar too.
        painter.fillRect(toQRectF(segment.rect),
                         toQColor(segment.isLit ? colour : colour.fadedTo(PerformanceIndicatorContent::unlitOpacity)));
    }
    painter.restore();
}

void PerformanceIndicatorView::paintBadge(QPainter& painter, const QRectF& frame) {
    const bool warns = PerformanceIndicatorContent::badgeWarns(values_.dropouts);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(warns ? tokens_.meterRed() : tokens_.meterTrough().fadedTo(0.6)));
    painter.drawRoundedRect(frame, 4, 4);
    const QColor ink = toQColor(warns ? tokens_.textOnDanger() : tokens_.textSecondary().fadedTo(0.7));
    const QFontMetricsF numberMetrics(badgeFont());
    const double symbolHeight = 9;
    // Centres symbol, a gap of 1 and number as one block. With a number 12 high in a badge of 28,
    // the block starts (28 - 9 - 1 - 12) / 2 = 3 below the top.
    const double top = frame.top() + (frame.height() - symbolHeight - 1 - numberMetrics.height()) / 2;
    const double centreX = frame.center().x();
    if (warns) {
        // A filled warning triangle with the exclamation mark cut out of it.
        QPainterPath triangle;
        triangle.moveTo(centreX, top);
        triangle.lineTo(centreX + 5, top + symbolHeight);
        triangle.lineTo(centreX - 5, top + symbolHeight);
        triangle.closeSubpath();
        QPainterPath mark;
        mark.addRect(QRectF(centreX - 0.6, top + 2.8, 1.2, 3.6));
        mark.addRect(QRectF(centreX - 0.6, top + 7, 1.2, 1.2));
        painter.setBrush(ink);
        // Subtracting the mark leaves holes in the triangle, through which the badge's background
        // shows.
        painter.drawPath(triangle.subtracted(mark));
    } else {
        // A waveform: five bars of the heights of a short wave.
        const double heights[] = {4, 8, 5, 9, 3};
        for (int i = 0; i < 5; ++i) {
            const double h = heights[i];
            painter.setBrush(ink);
            // Bars 1.2 wide at steps of 2 span -4.6 to +4.6 around the centre. A bar taller than
            // symbolHeight would stick out of the symbol's space.
            painter.drawRoundedRect(QRectF(centreX - 4.6 + i * 2, top + (symbolHeight - h) / 2, 1.2, h), 0.6, 0.6);
        }
    }
    painter.setFont(badgeFont());
    painter.setPen(ink);
    painter.drawText(QRectF(frame.left(), top + symbolHeight + 1, frame.width(), numberMetrics.height()),
                     Qt::AlignCenter,
                     QString::fromStdString(PerformanceIndicatorContent::badgeNumber(values_.dropouts)));
    painter.restore();
}

void PerformanceIndicatorView::mouseReleaseEvent(QMouseEvent* event) {
    // A press that is dragged off the indicator before release does not reset. The displayed peak
    // and count change only when the owner sends new values.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onReset_) onReset_();
}

void PerformanceIndicatorView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    hover_.entered();
}

void PerformanceIndicatorView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    hover_.left();
}

// Ends the hover even if no leave event comes with the hiding. Otherwise the panel could stay
// open, or a pending opening could still show it, beside a hidden indicator. A leave event as well
// does no harm, since a second left() reports nothing.
void PerformanceIndicatorView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    hover_.left();
}

} // namespace cadenzio
