/*
 * Paints dB ticks and labels from rows that MeterScaleTicksLayout computes, either into a caller's
 * painter or as a widget of its own. The free function does the drawing for both; the widget keeps
 * the decibels and tokens and passes them on with its current size.
 */
#include "ui/meters/qt/MeterScaleTicks.hpp"

#include "ui/geometry/qt/QtGeometry.hpp"
#include "ui/meters/MeterScaleTicksLayout.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>

namespace cadenzio {

void paintMeterScaleTicks(QPainter& painter, QSizeF size, bool showsLabels, std::span<const double> decibels,
                          const DesignTokens& tokens) {
    const QFont font = viewFont(MeterScaleTicksLayout::labelFontSize, QFont::Normal, FontDesign::monospaced);
    // Measured from the font the labels are drawn with, as the label frames are computed from it.
    const double labelHeight = QFontMetricsF(font).height();
    // The painter belongs to the caller, so the font, pen and hints set below are undone at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setFont(font);
    for (const MeterScaleTickRow& row :
         MeterScaleTicksLayout::rows(toViewSize(size), showsLabels, decibels, labelHeight)) {
        // fillRect uses no pen, so the label pen of an earlier row does not affect the tick.
        painter.fillRect(toQRectF(row.tick), toQColor(tokens.textSecondary().fadedTo(row.tickOpacity)));
        if (row.label.empty()) continue;
        painter.setPen(toQColor(tokens.textSecondary().fadedTo(MeterScaleTicksLayout::labelOpacity)));
        painter.drawText(toQRectF(row.labelFrame), Qt::AlignRight | Qt::AlignVCenter,
                         QString::fromStdString(row.label));
    }
    painter.restore();
}

MeterScaleTicks::MeterScaleTicks(bool showsLabels, std::vector<double> decibels, QWidget* parent)
    : QWidget(parent), showsLabels_(showsLabels), decibels_(std::move(decibels)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MeterScaleTicks::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

void MeterScaleTicks::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintMeterScaleTicks(painter, size(), showsLabels_, decibels_, tokens_);
}

} // namespace cadenzio
