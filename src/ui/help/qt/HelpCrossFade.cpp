/*
 * Lays a picture of the old look over the panel and fades it out. The animation's value is the
 * picture's opacity: each new value asks for a repaint, and paintEvent reads the value back. At
 * the end the overlay hides and drops the picture to free its memory.
 */
#include "ui/help/qt/HelpCrossFade.hpp"

#include "ui/help/HelpPanelState.hpp"
#include "ui/theme/qt/EaseInEaseOut.hpp"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace cadenzio {

HelpCrossFade::HelpCrossFade(QWidget* panel) : QWidget(panel), animation_(new QVariantAnimation(this)) {
    setObjectName("crossFade");
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    animation_->setObjectName("crossFadeAnimation");
    animation_->setDuration(static_cast<int>(std::lround(HelpPanelState::transitionSeconds * 1000)));
    animation_->setEasingCurve(easeInEaseOut());
    animation_->setStartValue(1.0);
    animation_->setEndValue(0.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        hide();
        before_ = QPixmap();
    });
    // The overlay is not in the panel's layout, so it watches the panel's resize events to keep
    // covering it.
    panel->installEventFilter(this);
}

void HelpCrossFade::start(QPixmap before) {
    // Starting an animation that is already running does nothing, so it is stopped first to begin
    // again at 1. A stop midway does not emit finished, so the new picture is not dropped.
    animation_->stop();
    before_ = std::move(before);
    setGeometry(parentWidget()->rect());
    raise();
    show();
    animation_->start();
}

bool HelpCrossFade::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void HelpCrossFade::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setOpacity(animation_->currentValue().toDouble());
    painter.drawPixmap(0, 0, before_);
}

} // namespace cadenzio
