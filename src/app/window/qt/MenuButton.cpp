/*
 * Paints the button by hand and fills its menu anew from the stored entries at each click. The
 * click runs popUp, which ties each action to its entry's position, and a triggered action passes
 * that position to the callback. Choosing does not move the check mark: it follows the entries, so
 * the owner has to set them again.
 */
#include "app/window/qt/MenuButton.hpp"

#include "ui/help/qt/HelpSymbolPainter.hpp"
#include "ui/theme/qt/QtColor.hpp"
#include "ui/theme/qt/TokenPalette.hpp"
#include "ui/theme/qt/ViewFont.hpp"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace cadenzio {

MenuButton::MenuButton(std::function<void(int)> onChoose, QWidget* parent)
    : QAbstractButton(parent), onChoose_(std::move(onChoose)), menu_(new QMenu(this)) {
    setFont(viewFont(fontSize));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    menu_->setFont(viewFont(TextStyle::body));
    connect(this, &QAbstractButton::clicked, this, &MenuButton::popUp);
    setTokens(tokens_);
}

void MenuButton::setTitle(const std::string& title) {
    const QString converted = QString::fromStdString(title);
    if (converted == text()) return;
    setText(converted);
    // The size policy is fixed, so the hint decides the width and the layout must ask for it
    // again.
    updateGeometry();
}

void MenuButton::setEntries(std::vector<Entry> entries) { entries_ = std::move(entries); }

void MenuButton::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    applyTokenPalette(*menu_, tokens_);
    update();
}

QMenu* MenuButton::openMenu() const { return menu_->isVisible() ? menu_ : nullptr; }

void MenuButton::popUp() {
    menu_->clear();
    // Rendered at each opening, so the mark follows the current text colour and the pixel ratio of
    // the screen the button is on.
    const QIcon checkmark(QPixmap::fromImage(HelpSymbolPainter::image(
        "checkmark", QSizeF(checkmarkSize, checkmarkSize), toQColor(tokens_.textPrimary()), devicePixelRatioF())));
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        QAction* action = menu_->addAction(QString::fromStdString(entries_[i].text));
        if (entries_[i].isChecked) action->setIcon(checkmark);
        // The index is captured by value, so an open menu reports the positions it was filled
        // with, even if the entries are replaced meanwhile.
        connect(action, &QAction::triggered, this, [this, index = static_cast<int>(i)] {
            if (onChoose_) onChoose_(index);
        });
    }
    // Returns at once, without waiting for a choice; the choice arrives later through the action's
    // signal.
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

QSize MenuButton::sizeHint() const {
    const QFontMetricsF metrics(font());
    // Has to add up the same parts that paintEvent subtracts, or the title is cut: a 40.2 wide
    // title gives 8 + 40.2 + 5 + 7 + 8 = 68.2, rounded up to 69.
    const double ideal =
        horizontalPadding + metrics.horizontalAdvance(text()) + chevronGap + chevronWidth + horizontalPadding;
    return {static_cast<int>(std::ceil(ideal)), buttonHeight};
}

void MenuButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) painter.setOpacity(disabledOpacity);
    // Half a pixel inwards, so that the 1 wide outline falls within the widget and is not clipped
    // at its edges.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(toQColor(tokens_.borderSubtle()), 1));
    painter.setBrush(toQColor(isDown() ? tokens_.surfaceSelected() : tokens_.surfaceElevated()));
    painter.drawRoundedRect(shape, cornerRadius, cornerRadius);

    const QRectF textArea(horizontalPadding, 0, width() - 2 * horizontalPadding - chevronGap - chevronWidth, height());
    painter.setPen(toQColor(tokens_.textPrimary()));
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text());

    const double right = width() - horizontalPadding;
    const double middle = height() / 2.0;
    QPainterPath chevron;
    // The chevron is half as high as it is wide: at height 20 it runs from y 8.25 down to 11.75
    // and back.
    chevron.moveTo(right - chevronWidth, middle - chevronWidth / 4.0);
    chevron.lineTo(right - chevronWidth / 2.0, middle + chevronWidth / 4.0);
    chevron.lineTo(right, middle - chevronWidth / 4.0);
    painter.setPen(QPen(toQColor(tokens_.textSecondary()), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(chevron);
}

} // namespace cadenzio
