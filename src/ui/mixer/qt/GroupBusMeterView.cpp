/*
 * Paints a group's level meter and wraps it in a widget that ignores the mouse. The view turns its
 * values into a layout in apply(), which also refreshes the accessibility texts and the size hint;
 * paintEvent only draws that stored layout. paintGroupBusMeter needs no widget, so other painters
 * can call it with a layout of their own.
 */
#include "ui/mixer/qt/GroupBusMeterView.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/meters/qt/MeterScaleTicks.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <algorithm>
#include <cmath>

namespace cadenzio {
namespace {

QRectF toQRect(const DrawRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

QFont markFont() {
    return toQFont(DrawFont{GroupBusMeterLayout::markFontSize, DrawFont::Weight::bold, DrawFont::Design::rounded});
}

/// The clip dot, less what lies above the meter's frame (y < 0): a chord of the circle.
void paintClipDot(QPainter& painter, const QRectF& dot) {
    const double radius = dot.width() / 2;
    const double above = -dot.top(); // how far the dot reaches past the frame's top
    if (above <= 0) {
        painter.drawEllipse(dot);
        return;
    }
    // A dot lying wholly above the frame leaves nothing to draw.
    if (above >= dot.height()) return;
    // Angles counter-clockwise from three o'clock, y up: the cut runs where sin = (centre − 0) / radius.
    const double cut = std::asin(std::clamp((dot.center().y()) / radius, -1.0, 1.0)) * 180 / M_PI;
    // A dot 6 wide with its top at -2 has its centre at y = 1, so cut is asin(1/3), about 19.5
    // degrees. The arc starts at 160.5 and runs 218.9 degrees through the bottom, leaving the
    // chord exactly on y = 0.
    const double start = 180 - cut;
    const double span = 360 - (180 - 2 * cut);
    // Qt takes these angles in sixteenths of a degree: 160.5 becomes 2568 and 218.9 becomes 3503.
    painter.drawChord(dot, static_cast<int>(std::lround(start * 16)), static_cast<int>(std::lround(span * 16)));
}

} // namespace

void paintGroupBusMeter(QPainter& painter, QPointF origin, const GroupBusMeterLayout& meter,
                        const DesignTokens& tokens) {
    painter.save();
    painter.translate(origin);
    const QRectF frame(0, 0, meter.frame().width, meter.frame().height);
    // Only a tick column can reach past the sides; the clip dots' cut tops are drawn as chords,
    // which spares the meters of a busy row a clip of their own.
    if (const auto& ticks = meter.ticks()) {
        painter.setClipRect(frame, Qt::IntersectClip);
        // This inner save undoes only the shift to the tick column. The clip set before it stays
        // in force for the LED columns until the outer restore.
        painter.save();
        painter.translate(ticks->x, ticks->y);
        paintMeterScaleTicks(painter, QSizeF(ticks->width, ticks->height), false, MeterScale::scaleDecibels, tokens);
        painter.restore();
    }
    const LEDMeterColors colors = LEDMeterColors::from(tokens);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const QFont font = markFont();
    for (int i = 0; i < meter.columnCount(); ++i) {
        const GroupBusMeterColumn& column = meter.column(i);
        // Reset for each column, since the mark of the column before leaves its text pen set and
        // the next dot would get an outline.
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(GroupBusMeterLayout::clipDotColor(column.isClipping, tokens)));
        paintClipDot(painter, toQRect(column.clipDot));
        LEDMeterPainter::draw(painter, toQRect(column.bar), column.travel, colors);
        if (column.channelMark.empty()) continue;
        painter.setFont(font);
        painter.setPen(toQColor(GroupBusMeterLayout::markColor(column.channelMark, tokens)));
        painter.drawText(
            toQRect(column.markFrame), Qt::AlignCenter,
            QString::fromLatin1(column.channelMark.data(), static_cast<qsizetype>(column.channelMark.size())));
    }
    painter.restore();
}

GroupBusMeterView::GroupBusMeterView(Values values, QWidget* parent) : QWidget(parent), values_(values) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    apply();
}

void GroupBusMeterView::setValues(Values values) {
    values_ = values;
    apply();
}

void GroupBusMeterView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

// Must run after each change of values_, because painting, size hint and accessibility texts all
// read meter_. Labels and levels are joined in column order, so the two lists match.
void GroupBusMeterView::apply() {
    meter_ = GroupBusMeterLayout::make(values_.outputLayout, values_.leftLevelTravel, values_.rightLevelTravel,
                                       values_.leftClipping, values_.rightClipping, values_.width, values_.height,
                                       values_.showScaleTicks);
    QStringList labels, levels;
    for (int i = 0; i < meter_.columnCount(); ++i) {
        labels << QString::fromStdString(L(meter_.column(i).label));
        levels << QString::fromStdString(meter_.column(i).accessibilityValue());
    }
    setAccessibleName(labels.join(QStringLiteral(", ")));
    setAccessibleDescription(levels.join(QStringLiteral(", ")));
    updateGeometry();
    update();
}

QSize GroupBusMeterView::sizeHint() const {
    // Rounded up so that a fractional frame is not cut at its right or bottom edge.
    return {wholePoints(std::ceil(meter_.frame().width)), wholePoints(std::ceil(meter_.frame().height))};
}

void GroupBusMeterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Centred in whatever frame the host gives.
    paintGroupBusMeter(painter, QPointF((width() - meter_.frame().width) / 2, (height() - meter_.frame().height) / 2),
                       meter_, tokens_);
}

} // namespace cadenzio
