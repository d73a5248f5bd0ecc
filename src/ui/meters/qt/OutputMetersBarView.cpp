/*
 * Shows a bar with a label, output meters and two child widgets, a trim knob and a performance
 * indicator, that come and go with the values. setValues decides which children are shown and then
 * calls layOut, which places them; the label, the meters and the offline lettering are painted by
 * the bar itself. Placement, painting and the tooltip all take their areas from
 * OutputMetersBarLayout::parts, fed with the same label width and child sizes, so meters and
 * children do not overlap as long as these inputs agree.
 */
#include "ui/meters/qt/OutputMetersBarView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/meters/OutputMetersBarLayout.hpp"
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace cadenzio {
namespace {

/// The relief's dark lower edge and light upper edge.
constexpr RgbaColor reliefShadow{0, 0, 0, 0.35};
constexpr RgbaColor reliefHighlight{1, 1, 1, 0.18};

QFont labelFont() { return viewFont(11, QFont::Bold); }
QFont numberFont() { return viewFont(OutputMetersBarLayout::numberFontSize, QFont::DemiBold, FontDesign::monospaced); }
QFont reliefFont() {
    QFont font = viewFont(OutputMetersBarLayout::reliefFontSize, QFont::Black, FontDesign::standard, true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, OutputMetersBarLayout::reliefTracking);
    return font;
}

// The preferred size is used, not the current one, so that placing a child does not depend on
// where it was placed before.
ViewSize sizeOf(const QWidget& widget) { return toViewSize(QSizeF(widget.sizeHint())); }

} // namespace

OutputMetersBarView::OutputMetersBarView(std::function<void(double)> onTrimChange,
                                         std::function<void()> onResetPerformance, QWidget* parent)
    : QWidget(parent), knob_(new OutputTrimKnob(0, std::move(onTrimChange), 22, true, this)),
      indicator_(new PerformanceIndicatorView(std::move(onResetPerformance), 46, this)) {
    setFixedHeight(static_cast<int>(OutputMetersBarLayout::height));
    // Brings the children into the state of the default values, so that their visibility is
    // settled before the first real ones arrive.
    setValues({});
}

// isHidden() tells only whether the knob itself was hidden. isVisible() would also be false while
// the bar's window is not shown yet.
OutputTrimKnob* OutputMetersBarView::trimKnob() const { return knob_->isHidden() ? nullptr : knob_; }

PerformanceIndicatorView* OutputMetersBarView::performanceIndicator() const {
    return indicator_->isHidden() ? nullptr : indicator_;
}

void OutputMetersBarView::setValues(Values values) {
    values_ = std::move(values);
    // Visibility has to be set before layOut(), which reads it to decide which parts take up room.
    knob_->setVisible(values_.trimDecibels.has_value());
    // Without a trim value the hidden knob keeps its last setting.
    if (values_.trimDecibels) knob_->setDecibels(*values_.trimDecibels);
    knob_->setKnobEnabled(values_.isTrimEnabled);
    indicator_->setVisible(values_.showsPerformance);
    indicator_->setValues(values_.performance);
    layOut();
    update();
}

void OutputMetersBarView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    knob_->setTokens(tokens);
    indicator_->setTokens(tokens);
    update();
}

double OutputMetersBarView::labelWidth() const {
    return std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(QString::fromStdString(L("Out"))));
}

QSize OutputMetersBarView::sizeHint() const {
    // The 120 is the room asked for the meters. A label 20 wide with both children hidden gives 24
    // + 20 + 8 + 120 = 172.
    double width = 2 * OutputMetersBarLayout::margin + labelWidth() + OutputMetersBarLayout::spacing + 120;
    if (!knob_->isHidden()) width += OutputMetersBarLayout::spacing + knob_->sizeHint().width();
    if (!indicator_->isHidden()) width += OutputMetersBarLayout::spacing + indicator_->sizeHint().width();
    return {static_cast<int>(std::ceil(width)), static_cast<int>(OutputMetersBarLayout::height)};
}

QRectF OutputMetersBarView::meterArea() const {
    // These arguments must match those in layOut(), or the meters would be painted into the room
    // of a child.
    const auto parts = OutputMetersBarLayout::parts(
        width(), labelWidth(), indicator_->isHidden() ? std::nullopt : std::optional(sizeOf(*indicator_)),
        knob_->isHidden() ? std::nullopt : std::optional(sizeOf(*knob_)));
    return toQRectF(parts.meterArea);
}

void OutputMetersBarView::layOut() {
    const auto parts = OutputMetersBarLayout::parts(
        width(), labelWidth(), indicator_->isHidden() ? std::nullopt : std::optional(sizeOf(*indicator_)),
        knob_->isHidden() ? std::nullopt : std::optional(sizeOf(*knob_)));
    // toAlignedRect() grows the frame to whole pixels: a knob 21 high gets y = 6.5 and a bottom of
    // 27.5, which becomes 6 to 28.
    if (parts.knob) knob_->setGeometry(toQRectF(*parts.knob).toAlignedRect());
    if (parts.indicator) indicator_->setGeometry(toQRectF(*parts.indicator).toAlignedRect());
}

void OutputMetersBarView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.fillRect(rect(), toQColor(tokens_.transportBar()));
    painter.setFont(labelFont());
    painter.setPen(toQColor(tokens_.textSecondary()));
    painter.drawText(QRectF(OutputMetersBarLayout::margin, 0, labelWidth() + 2, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(L("Out")));
    const QRectF area = meterArea();
    painter.save();
    // Many narrow meters can be wider than their area; the clip keeps them, and the lettering, off
    // the label and the children.
    painter.setClipRect(area);
    // From here on x and y count from the area's corner, so the two paint methods use only the
    // area's size.
    painter.translate(area.topLeft());
    paintMeters(painter, area);
    // Painted after the meters so that the lettering lies on top of them.
    if (values_.isOffline) paintOfflineRelief(painter, area);
    painter.restore();
}

void OutputMetersBarView::paintMeters(QPainter& painter, const QRectF& area) {
    if (values_.levels.empty()) return;
    const int count = static_cast<int>(values_.levels.size());
    const OutputMetersBarLayout layout(area.width(), area.height(), count);
    const LEDMeterColors colours = LEDMeterColors::from(tokens_);
    const QFont font = numberFont();
    const double numberHeight = QFontMetricsF(font).height();
    painter.setFont(font);
    for (int i = 0; i < count; ++i) {
        const ViewRect meter = layout.meter(i);
        // x grows with the channel, so the first meter beyond the edge ends the loop.
        if (meter.minX() > area.width()) break; // the rest lies beyond the visible area
        LEDMeterPainter::draw(painter, toQRectF(meter), values_.levels[static_cast<std::size_t>(i)], colours);
        // The clip list may be shorter than the levels; a channel without a flag counts as not
        // clipping.
        if (static_cast<std::size_t>(i) < values_.clipping.size() && values_.clipping[static_cast<std::size_t>(i)])
            painter.fillRect(toQRectF(layout.clipMark(i)), toQColor(tokens_.meterRed()));
        if (!layout.showsNumber(i)) continue;
        const ViewPoint anchor = layout.numberAnchor(i);
        painter.setPen(toQColor(tokens_.textSecondary()));
        // The anchor is the text's vertical middle, so half the line height is taken off: with a
        // height of 10 and y = 5 the box starts at 0. Its width of 40 lets a number run past a
        // narrow meter.
        painter.drawText(QRectF(anchor.x, anchor.y - numberHeight / 2, 40, numberHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, QString::number(i + 1));
    }
}

void OutputMetersBarView::paintOfflineRelief(QPainter& painter, const QRectF& area) {
    const OutputMetersBarLayout layout(area.width(), area.height(), static_cast<int>(values_.levels.size()));
    const ViewPoint centre = layout.reliefCentre();
    const QFont font = reliefFont();
    const QString text = QString::fromStdString(L("EDIT OFFLINE"));
    const QFontMetricsF metrics(font);
    // The letter spacing follows the last letter too; the text is centred without it.
    const double width = metrics.horizontalAdvance(text) - OutputMetersBarLayout::reliefTracking;
    // The box starts where the centred text starts and gets the trailing letter spacing back, so
    // the left-aligned text fits in it.
    const QRectF box(centre.x - width / 2, centre.y - metrics.height() / 2,
                     width + OutputMetersBarLayout::reliefTracking, metrics.height());
    painter.setFont(font);
    const struct {
        RgbaColor colour;
        QPointF shift;
    } copies[] = {
        {reliefShadow, {1, 1.5}}, {reliefHighlight, {-0.5, -1}}, {tokens_.textSecondary().fadedTo(0.14), {0, 0}}};
    // The order matters: the dark copy, shifted down and right, and the light one, shifted up and
    // left, come first, and the faint face covers them.
    for (const auto& copy : copies) {
        painter.setPen(toQColor(copy.colour));
        painter.drawText(box.translated(copy.shift), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
}

void OutputMetersBarView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The children are placed from the right edge, so a new width moves them.
    layOut();
}

bool OutputMetersBarView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip) return QWidget::event(event);
    // The cast relies on the check above: a ToolTip event is a QHelpEvent.
    const auto* help = static_cast<QHelpEvent*>(event);
    if (meterArea().contains(help->pos())) {
        QToolTip::showText(help->globalPos(), QString::fromStdString(L("Output meters of the device")), this);
    } else {
        QToolTip::hideText();
        // Outside the meters the event is left unaccepted, so that a parent widget can offer its
        // own tooltip.
        event->ignore();
    }
    return true;
}

} // namespace cadenzio
