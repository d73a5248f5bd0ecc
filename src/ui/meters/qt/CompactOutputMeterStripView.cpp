/*
 * Draws a row of output meters from a layout that is rebuilt for each paint and each size hint.
 * setChannels stores the levels and clip flags, and sizeHint and paintEvent both hand them to
 * layoutOf, so the hinted width and the painted columns rest on the same measurements. Painting
 * puts the dB scale down first, then each column's number, dot and meter.
 */
#include "ui/meters/qt/CompactOutputMeterStripView.hpp"

#include "core/localization/Localization.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/meters/CompactOutputMeterStripLayout.hpp"
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/meters/qt/MeterScaleTicks.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace cadenzio {
namespace {

QFont numberFont() {
    return viewFont(CompactOutputMeterStripLayout::numberFontSize, QFont::DemiBold, FontDesign::monospaced);
}

CompactOutputMeterStripLayout layoutOf(const std::vector<double>& levels, const std::vector<bool>& clipping) {
    // The line height must come from the font that paintEvent draws the numbers with, or the
    // number frames would not fit the text.
    return CompactOutputMeterStripLayout(levels, clipping, QFontMetricsF(numberFont()).height());
}

} // namespace

CompactOutputMeterStripView::CompactOutputMeterStripView(QWidget* parent) : QWidget(parent) {
    setToolTip(QString::fromStdString(L("Output")));
    setFixedHeight(static_cast<int>(CompactOutputMeterStripLayout::height));
}

void CompactOutputMeterStripView::setChannels(std::vector<double> levels, std::vector<bool> clipping) {
    // The counts are compared before the move, which takes the contents out of levels.
    const bool resized = levels.size() != levels_.size();
    levels_ = std::move(levels);
    clipping_ = std::move(clipping);
    // The hinted width comes from the channels, so a parent's layout has to ask for it again; a
    // mere change of level needs only a repaint.
    if (resized) updateGeometry();
    update();
}

void CompactOutputMeterStripView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

QSize CompactOutputMeterStripView::sizeHint() const {
    return {static_cast<int>(std::ceil(layoutOf(levels_, clipping_).width())),
            static_cast<int>(CompactOutputMeterStripLayout::height)};
}

void CompactOutputMeterStripView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const CompactOutputMeterStripLayout layout = layoutOf(levels_, clipping_);
    const ViewRect scale = layout.scale();
    painter.save();
    // The scale is painted from the painter's origin. The shift is undone before the columns,
    // whose frames are in widget coordinates.
    painter.translate(scale.x, scale.y);
    paintMeterScaleTicks(painter, QSizeF(scale.width, scale.height), true, CompactOutputMeterStripLayout::scaleMarks,
                         tokens_);
    painter.restore();

    const LEDMeterColors colours = LEDMeterColors::from(tokens_);
    painter.setFont(numberFont());
    for (const CompactMeterColumn& column : layout.columns()) {
        painter.setPen(toQColor(tokens_.textPrimary().fadedTo(CompactOutputMeterStripLayout::numberOpacity)));
        // Widening the frame by 4 on both sides leaves the centred number where it is and gives a
        // wide one room beyond its column.
        painter.drawText(toQRectF(column.numberFrame).adjusted(-4, 0, 4, 0), Qt::AlignCenter,
                         QString::fromStdString(column.number));
        // Without this the dot would get an outline in the number's colour.
        painter.setPen(Qt::NoPen);
        painter.setBrush(
            toQColor(column.clipping ? tokens_.meterRed()
                                     : tokens_.textSecondary().fadedTo(CompactOutputMeterStripLayout::idleDotOpacity)));
        painter.drawEllipse(toQRectF(column.dot));
        if (column.clipping) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(toQColor(tokens_.meterRed().fadedTo(CompactOutputMeterStripLayout::ringOpacity)), 2));
            painter.drawEllipse(toQRectF(column.ring));
            painter.setPen(Qt::NoPen);
        }
        LEDMeterPainter::draw(painter, toQRectF(column.meter), column.level, colours);
    }
}

} // namespace cadenzio
