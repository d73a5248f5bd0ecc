// A layer over the whole main window that holds one card: a dimmed backdrop that
// takes every click, so nothing under it can be used, and the card centred over
// it with a soft shadow. The layer enters and leaves with a short fade; while it
// leaves it takes no clicks. A click on the backdrop (a press and a release
// outside the card) is reported when the owner asks for it.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QPropertyAnimation;

namespace cadenzio {

class WindowLayer final : public QWidget {
    Q_OBJECT
public:
    static constexpr int fadeMilliseconds = 200;

    struct Look {
        /// Black at this opacity over the whole window.
        double dimOpacity = 0.3;
        /// The card's shadow: black at this opacity, blurred over the radius, moved down.
        double shadowOpacity = 0.3;
        double shadowRadius = 20;
        double shadowOffsetY = 6;
    };

    /// Covers `window` (and follows its size) once presented.
    WindowLayer(Look look, QWidget& window);

    /// Puts the card into the layer, which owns it from then on; a card there before is deleted.
    void setCard(QWidget* card);
    QWidget* card() const { return card_; }
    void setOnBackdropClick(std::function<void()> onClick) { onBackdropClick_ = std::move(onClick); }

    /// Shows the layer over everything else in the window, fading in.
    void present();
    /// Fades the layer out and hides it; `then` runs once it is hidden.
    void dismiss(std::function<void()> then = {});
    /// Presented and not leaving.
    bool isPresented() const { return isPresented_; }
    /// A fade is running.
    bool isFading() const;
    /// Where the card stands, in the layer.
    QRect cardRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void placeCard();
    void fade(double to, std::function<void()> then);
    void setCardShadowEnabled(bool enabled);

    Look look_;
    QPointer<QWidget> card_;
    std::function<void()> onBackdropClick_;
    bool isPresented_ = false;
    bool pressedOnBackdrop_ = false;
    QGraphicsOpacityEffect* opacity_ = nullptr;
    QPropertyAnimation* animation_ = nullptr;
};

} // namespace cadenzio
