/*
 * Keeps the whole text and shortens it only when painting, so the size hint still asks for the
 * full width and a row that grows shows more of the text again.
 */
#include "app/window/qt/OneLineText.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QFontMetrics>
#include <QPainter>

#include <cmath>

namespace cadenzio {

OneLineText::OneLineText(QFont font, QWidget* parent) : QWidget(parent) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void OneLineText::setText(const std::string& text) {
    const QString converted = QString::fromStdString(text);
    if (converted == text_) return;
    text_ = converted;
    // A new text changes the wanted width, so the layout is told too; a new colour needs only the
    // repaint.
    updateGeometry();
    update();
}

void OneLineText::setColor(const RgbaColor& color) {
    if (color == color_) return;
    color_ = color;
    update();
}

QString OneLineText::shownText() const { return fontMetrics().elidedText(text_, Qt::ElideRight, width()); }

QSize OneLineText::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up: a 40.2 wide text given only 40 would already be elided.
    return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text_))),
            static_cast<int>(std::ceil(metrics.height()))};
}

QSize OneLineText::minimumSizeHint() const {
    const QFontMetricsF metrics(font());
    const double ellipsis = metrics.horizontalAdvance(QStringLiteral("…"));
    // A row may shrink the text down to its ellipsis; a text narrower than that, such as an empty
    // one, asks only for its own width.
    return {std::min(sizeHint().width(), static_cast<int>(std::ceil(ellipsis))), sizeHint().height()};
}

void OneLineText::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(toQColor(color_));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace cadenzio
