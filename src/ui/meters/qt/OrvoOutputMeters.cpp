/*
 * Draws two meters with lamps and letters, and a dB scale beside them, from the last levels and
 * clip flags it was given. setLevels stores them and asks for a repaint; paintEvent then has
 * OrvoOutputMetersLayout turn the current height into frames, so no geometry is kept between
 * paints.
 */
#include "ui/meters/qt/OrvoOutputMeters.hpp"

#include "core/levels/MeterScale.hpp"
#include "core/localization/Localization.hpp"
#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/meters/OrvoOutputMetersLayout.hpp"
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/meters/qt/MeterScaleTicks.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QPainter>

namespace cadenzio {

OrvoOutputMeters::OrvoOutputMeters(QWidget* parent) : QWidget(parent) {
    setToolTip(QString::fromStdString(L("Output level (dBFS)")));
    setFixedWidth(static_cast<int>(OrvoOutputMetersLayout::width));
}

void OrvoOutputMeters::setLevels(std::vector<double> levels, std::vector<bool> clipping) {
    // Both lists are compared, since a clip flag can change while the levels stand still.
    if (levels == levels_ && clipping == clipping_) return;
    levels_ = std::move(levels);
    clipping_ = std::move(clipping);
    update();
}

void OrvoOutputMeters::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

// The 80 is only a preferred height: painting follows the actual height().
QSize OrvoOutputMeters::sizeHint() const { return {static_cast<int>(OrvoOutputMetersLayout::width), 80}; }

void OrvoOutputMeters::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    const LEDMeterColors colours = LEDMeterColors::from(tokens_);
    painter.setFont(viewFont(OrvoOutputMetersLayout::letterFontSize, QFont::DemiBold));
    for (const OrvoOutputMeterColumn& column : OrvoOutputMetersLayout::columns(height(), levels_, clipping_)) {
        // Needed in each round, because the letter of the column before leaves its pen set and the
        // lamp would be outlined with it.
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(
            column.clipping ? tokens_.meterRed() : tokens_.meterRed().fadedTo(OrvoOutputMetersLayout::dimLampOpacity)));
        painter.drawEllipse(toQRectF(column.lamp));
        LEDMeterPainter::draw(painter, toQRectF(column.meter), column.level, colours);
        painter.setPen(toQColor(tokens_.textSecondary()));
        painter.drawText(toQRectF(column.letterFrame), Qt::AlignHCenter | Qt::AlignTop,
                         QString::fromStdString(column.letter));
    }
    const ViewRect scale = OrvoOutputMetersLayout::scale(height());
    // The shift comes after the columns, which are in widget coordinates; it needs no undoing, as
    // the painter ends with this method.
    painter.translate(scale.x, scale.y);
    paintMeterScaleTicks(painter, QSizeF(scale.width, scale.height), true, MeterScale::scaleDecibels, tokens_);
}

} // namespace cadenzio
