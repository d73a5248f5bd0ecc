#include "ui/mixer/qt/GroupBusMeterView.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/drawing/DrawGeometry.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/meters/qt/MeterScaleTicks.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <cmath>

namespace cadenzio {
namespace {

QRectF toQRect(const DrawRect& rect) { return {rect.x, rect.y, rect.width, rect.height}; }

QFont markFont() {
    return toQFont(DrawFont{GroupBusMeterLayout::markFontSize, DrawFont::Weight::bold, DrawFont::Design::rounded});
}

} // namespace

void paintGroupBusMeter(QPainter& painter, QPointF origin, const GroupBusMeterLayout& meter,
                        const DesignTokens& tokens) {
    painter.save();
    painter.translate(origin);
    painter.setClipRect(QRectF(0, 0, meter.frame().width, meter.frame().height), Qt::IntersectClip);
    if (const auto& ticks = meter.ticks()) {
        painter.save();
        painter.translate(ticks->x, ticks->y);
        paintMeterScaleTicks(painter, QSizeF(ticks->width, ticks->height), false, MeterScale::scaleDecibels, tokens);
        painter.restore();
    }
    const LEDMeterColors colors = LEDMeterColors::from(tokens);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (int i = 0; i < meter.columnCount(); ++i) {
        const GroupBusMeterColumn& column = meter.column(i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(GroupBusMeterLayout::clipDotColor(column.isClipping, tokens)));
        painter.drawEllipse(toQRect(column.clipDot));
        LEDMeterPainter::draw(painter, toQRect(column.bar), column.travel, colors);
        if (column.channelMark.empty()) continue;
        painter.setFont(markFont());
        painter.setPen(toQColor(GroupBusMeterLayout::markColor(column.channelMark, tokens)));
        painter.drawText(toQRect(column.markFrame), Qt::AlignCenter,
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
    return {wholePoints(std::ceil(meter_.frame().width)), wholePoints(std::ceil(meter_.frame().height))};
}

void GroupBusMeterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Centred in whatever frame the host gives.
    paintGroupBusMeter(painter, QPointF((width() - meter_.frame().width) / 2, (height() - meter_.frame().height) / 2),
                       meter_, tokens_);
}

} // namespace cadenzio
