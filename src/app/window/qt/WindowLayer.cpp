/*
 * Keeps a child widget stretched over its window, paints it dim and takes the mouse input, with
 * one card centred in it. Both present and dismiss go through fade, which animates an opacity
 * effect that stays until the layer is back at full strength. The presented state changes at once,
 * while hiding waits for the animation's end. An event filter places the card anew when the window
 * is resized or the card's layout changes.
 */
#include "app/window/qt/WindowLayer.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

#include <algorithm>

namespace cadenzio {

WindowLayer::WindowLayer(Look look, QWidget& window) : QWidget(&window), look_(look) {
    // Hidden explicitly, so that showing the window does not show the layer along with it.
    hide();
    window.installEventFilter(this);
}

void WindowLayer::setCard(QWidget* card) {
    if (card_ && card_ != card) card_->deleteLater();
    card_ = card;
    if (!card_) return;
    card_->setParent(this);
    auto* shadow = new QGraphicsDropShadowEffect(card_);
    shadow->setColor(toQColor(RgbaColor{0, 0, 0, look_.shadowOpacity}));
    shadow->setBlurRadius(look_.shadowRadius);
    shadow->setOffset(0, look_.shadowOffsetY);
    // While an opacity effect exists the layer is fading or faded out, so the shadow stays off
    // until a fade in has ended.
    shadow->setEnabled(!opacity_);
    card_->setGraphicsEffect(shadow);
    card_->installEventFilter(this);
    card_->show();
    placeCard();
}

QRect WindowLayer::cardRect() const {
    if (!card_) return {};
    // The card's minimum raises the hint, then its maximum limits it. A card of 440 by 300 in a
    // layer of 800 by 600 stands at (180, 150). Only the width is held to the layer's size, and a
    // height that depends on the width is asked for at that limited width.
    const QSize hint = card_->sizeHint().expandedTo(card_->minimumSize()).boundedTo(card_->maximumSize());
    const int width = std::min(hint.width(), std::max(this->width(), 1));
    const int height = card_->hasHeightForWidth() ? card_->heightForWidth(width) : hint.height();
    return {(this->width() - width) / 2, (this->height() - height) / 2, width, height};
}

void WindowLayer::placeCard() {
    if (card_) card_->setGeometry(cardRect());
}

void WindowLayer::present() {
    isPresented_ = true;
    // Undoes what dismiss set, so a layer called back while leaving takes clicks again.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setGeometry(parentWidget()->rect());
    placeCard();
    // Read before show(), which would change the answer.
    const bool wasHidden = isHidden();
    show();
    raise();
    // A layer still leaving comes back from where its fade stands.
    if (wasHidden || isFading()) fade(1, {});
}

void WindowLayer::dismiss(std::function<void()> then) {
    isPresented_ = false;
    pressedOnBackdrop_ = false;
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // With no fade to wait for, the callback runs before dismiss returns.
    if (isHidden()) {
        if (then) then();
        return;
    }
    fade(0, [this, then = std::move(then)] {
        hide();
        if (then) then();
    });
}

bool WindowLayer::isFading() const { return animation_ && animation_->state() == QAbstractAnimation::Running; }

void WindowLayer::fade(double to, std::function<void()> then) {
    if (!opacity_) {
        opacity_ = new QGraphicsOpacityEffect(this);
        // A new effect starts at the end opposite to the target.
        opacity_->setOpacity(to > 0 ? 0 : 1);
        setGraphicsEffect(opacity_);
        animation_ = new QPropertyAnimation(opacity_, "opacity", this);
        animation_->setEasingCurve(QEasingCurve::InOutQuad);
    }
    animation_->stop();
    // Drops the callback of the fade being replaced; otherwise a dismiss overtaken by present
    // would still hide the layer.
    animation_->disconnect(this);
    // Qt draws one effect inside another badly: the card's shadow waits for the fade.
    setCardShadowEnabled(false);
    animation_->setDuration(fadeMilliseconds);
    // A layer turned round at 0.5 fades from there to 1, still over the full duration.
    animation_->setStartValue(opacity_->opacity());
    animation_->setEndValue(to);
    connect(animation_, &QPropertyAnimation::finished, this, [this, to, then = std::move(then)] {
        // At full strength the layer paints without the effect's offscreen picture.
        if (to > 0) {
            // This runs inside the animation's own signal, so the animation is deleted later.
            // Removing the effect from the widget deletes it, hence both pointers are cleared and
            // the next fade makes new ones.
            animation_->deleteLater();
            animation_ = nullptr;
            opacity_ = nullptr;
            setGraphicsEffect(nullptr);
            setCardShadowEnabled(true);
        }
        if (then) then();
    });
    animation_->start();
}

void WindowLayer::setCardShadowEnabled(bool enabled) {
    if (card_ && card_->graphicsEffect()) card_->graphicsEffect()->setEnabled(enabled);
}

void WindowLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(RgbaColor{0, 0, 0, look_.dimOpacity}));
}

void WindowLayer::mousePressEvent(QMouseEvent* event) {
    // Every press stops here; only one outside the card may become a backdrop click.
    pressedOnBackdrop_ = event->button() == Qt::LeftButton && !cardRect().contains(event->position().toPoint());
    event->accept();
}

void WindowLayer::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked =
        pressedOnBackdrop_ && event->button() == Qt::LeftButton && !cardRect().contains(event->position().toPoint());
    pressedOnBackdrop_ = false;
    event->accept();
    if (clicked && onBackdropClick_) {
        // A copy, so that the handler may replace the callback while it runs.
        const std::function<void()> onClick = onBackdropClick_;
        onClick();
    }
}

// An ignored wheel event would travel on to the window.
void WindowLayer::wheelEvent(QWheelEvent* event) { event->accept(); }

bool WindowLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        placeCard();
    } else if (watched == card_ && event->type() == QEvent::LayoutRequest) {
        placeCard();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace cadenzio
