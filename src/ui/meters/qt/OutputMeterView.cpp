/*
 * Paints a rounded surface and on it one captioned meter per level. setChannels stores levels and
 * captions, and paintEvent passes them with the current width and the caption's line height to
 * OutputMeterViewLayout, which returns the frames to draw.
 */
#include "ui/meters/qt/OutputMeterView.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/meters/OutputMeterViewLayout.hpp"
#include "ui/meters/qt/LEDMeterPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QPainter>

namespace cadenzio {

OutputMeterView::OutputMeterView(QWidget* parent) : QWidget(parent) {
    setFixedHeight(static_cast<int>(OutputMeterViewLayout::height));
}

void OutputMeterView::setChannels(std::vector<double> levels, std::vector<std::string> labels) {
    levels_ = std::move(levels);
    labels_ = std::move(labels);
    update();
}

void OutputMeterView::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

QSize OutputMeterView::sizeHint() const {
    // An empty list counts as one column, so the hint is 24 + 14 = 38 wide; two channels give 24 +
    // 28 + 6 = 58. The painted columns are not bound to 14 but share the actual width.
    const double columns = static_cast<double>(std::max<std::size_t>(levels_.size(), 1));
    return {static_cast<int>(2 * OutputMeterViewLayout::margin + columns * 14 + (columns - 1) * 6),
            static_cast<int>(OutputMeterViewLayout::height)};
}

void OutputMeterView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(tokens_.surface()));
    painter.drawRoundedRect(QRectF(rect()), OutputMeterViewLayout::cornerRadius, OutputMeterViewLayout::cornerRadius);
    const QFont captionFont = viewFont(TextStyle::caption2);
    painter.setFont(captionFont);
    // Set once for all captions: LEDMeterPainter::draw restores the painter's state, so the pen
    // outlasts each meter.
    painter.setPen(toQColor(tokens_.textSecondary()));
    const LEDMeterColors colours = LEDMeterColors::from(tokens_);
    for (const OutputMeterColumn& column :
         OutputMeterViewLayout::columns(width(), levels_, labels_, QFontMetricsF(captionFont).height())) {
        LEDMeterPainter::draw(painter, toQRectF(column.meter), column.level, colours);
        // The extra 3 on both sides let a caption reach a little beyond a narrow column and, as it
        // is centred, do not move it.
        painter.drawText(toQRectF(column.captionFrame).adjusted(-3, 0, 3, 0), Qt::AlignCenter,
                         QString::fromStdString(column.caption));
    }
}

} // namespace cadenzio
