/*
 * Sizes and paints a button from the constants and colours of its style, while the base class
 * handles clicks, the pressed state and the title. The fixed size policy keeps a layout to the
 * size hint, which is worked out from the title on each request.
 */
#include "app/window/qt/OrvoSelectionButton.hpp"

#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace cadenzio {

using Style = OrvoSelectionButtonStyle;

OrvoSelectionButton::OrvoSelectionButton(Style::Kind kind, QWidget* parent) : QAbstractButton(parent), style_{kind} {
    setFont(viewFont(Style::fontSize, QFont::DemiBold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Neither a click nor Tab moves the keyboard focus here, so it stays where it was.
    setFocusPolicy(Qt::NoFocus);
}

void OrvoSelectionButton::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

QSize OrvoSelectionButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Rounded up so that the title is not cut: a text of 61.2 counts as 62 before the padding on
    // both sides is added.
    const int width = static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 2 * Style::horizontalPadding;
    return {width, std::max(Style::minimumHeight, static_cast<int>(std::ceil(metrics.height())))};
}

void OrvoSelectionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so that the shape and the title are dimmed alike.
    painter.setOpacity(Style::opacity(isEnabled(), isDown()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(toQColor(style_.fill(tokens_)));
    painter.drawRoundedRect(QRectF(rect()), Style::cornerRadius, Style::cornerRadius);
    painter.setPen(toQColor(style_.textColor(tokens_)));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace cadenzio
