/*
 * Paints the automation chip and forwards clicks. The stored toggle supplies the title, help text,
 * colours and action, and setToggle copies the texts into the button's own properties. Painting
 * takes the title from there but asks the toggle for its colours with the current tokens.
 */
#include "ui/timeline/qt/TrackAutomationToggleButton.hpp"

#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/theme/qt/QtColor.hpp"

#include <QPainter>
#include <QPainterPath>

namespace cadenzio {

using Toggle = TrackAutomationToggle;

TrackAutomationToggleButton::TrackAutomationToggleButton(QWidget* parent) : QAbstractButton(parent) {
    setFixedSize(static_cast<int>(Toggle::width), static_cast<int>(Toggle::height));
    setFocusPolicy(Qt::NoFocus);
    // Looks up the action at click time, so a later setToggle takes effect without connecting
    // again. A toggle without an action ignores the click.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (toggle_.action) toggle_.action();
    });
}

void TrackAutomationToggleButton::setToggle(TrackAutomationToggle toggle) {
    toggle_ = std::move(toggle);
    // The parameter has been moved from, so everything from here on reads the member.
    setText(QString::fromStdString(toggle_.title));
    setToolTip(QString::fromStdString(toggle_.help()));
    setAccessibleName(toolTip());
    update();
}

void TrackAutomationToggleButton::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

void TrackAutomationToggleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF bounds(rect());
    QPainterPath chip;
    chip.addRoundedRect(bounds, Toggle::cornerRadius, Toggle::cornerRadius);
    painter.fillPath(chip, toQColor(toggle_.fill(tokens_)));
    painter.setFont(toQFont(Toggle::font));
    painter.setPen(toQColor(toggle_.textColor(tokens_)));
    painter.drawText(bounds, Qt::AlignCenter, text());
    if (const auto outline = toggle_.outline(tokens_)) {
        // Drawn inside the chip's edge: the widget cuts whatever lies outside it.
        const double half = Toggle::outlineWidth / 2;
        painter.setPen(QPen(toQColor(*outline), Toggle::outlineWidth));
        painter.setBrush(Qt::NoBrush);
        // The stroke is centred on its rectangle: 1 wide and inset by 0.5, its outer side meets
        // the chip's edge. The radius shrinks by the same half to keep both corners concentric.
        painter.drawRoundedRect(bounds.adjusted(half, half, -half, -half), Toggle::cornerRadius - half,
                                Toggle::cornerRadius - half);
    }
}

} // namespace cadenzio
