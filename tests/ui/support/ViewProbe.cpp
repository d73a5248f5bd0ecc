/*
 * Renders widgets and painters into images, works out the colours expected there and plays pointer
 * input to widgets. Presses and plain releases go through QTest, while the events it does not
 * cover are built here and sent with sendEvent, which returns only after the widget has handled
 * them. The slider helper asks the widget's style for the thumb, so a test can aim at it without
 * knowing the style's measures.
 */
#include "ui/support/ViewProbe.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

namespace cadenzio::test {
namespace {

/// Time stamps of the events sent by hand, apart from QTest's own.
quint64 nextTimestamp() {
    // Each call adds 10, so every stamp is later than the one before; the first one returned is
    // 1'000'000'010.
    static quint64 timestamp = 1'000'000'000;
    return timestamp += 10;
}

} // namespace

QColor over(QColor base, const RgbaColor& top) {
    const double a = top.opacity;
    auto channel = [a](double over, double under) { return over * a + under * (1 - a); };
    // Going through rgb() cuts the channels to the 8 bits a pixel has, so the result can be
    // compared with one read from an image.
    return QColor(QColor::fromRgbF(static_cast<float>(channel(top.red, base.redF())),
                                   static_cast<float>(channel(top.green, base.greenF())),
                                   static_cast<float>(channel(top.blue, base.blueF())))
                      .rgb());
}

QColor opaque(const RgbaColor& color) { return QColor(toQColor(color.withOpacity(1)).rgb()); }

QImage renderWidget(QWidget& widget, QColor background) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    // The window background is not among the flags, so the fill above stays wherever the widget
    // paints nothing.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QImage renderPainter(QSize size, QColor background, const std::function<void(QPainter&)>& paint) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Qt reports the second press of a double-click as a MouseButtonDblClick event in place of a
// normal press, so that one is built by hand.
void doubleClick(QWidget* widget, QPoint position, Qt::KeyboardModifiers modifiers) {
    QTest::mousePress(widget, Qt::LeftButton, modifiers, position);
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, position);
    // The double-click must follow within the interval; QTest advances its clock on release.
    QMouseEvent press(QEvent::MouseButtonDblClick, position, widget->mapToGlobal(position), Qt::LeftButton,
                      Qt::LeftButton, modifiers);
    press.setTimestamp(nextTimestamp());
    QApplication::sendEvent(widget, &press);
    // The buttons still held are none, because the left one has just been let go.
    QMouseEvent release(QEvent::MouseButtonRelease, position, widget->mapToGlobal(position), Qt::LeftButton,
                        Qt::NoButton, modifiers);
    release.setTimestamp(nextTimestamp());
    QApplication::sendEvent(widget, &release);
}

void enter(QWidget* widget, QPoint position) {
    QEnterEvent event(position, widget->mapTo(widget->window(), position), widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

void hover(QWidget* widget, QPoint position) {
    QMouseEvent event(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

void drag(QWidget* widget, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers, int steps) {
    QTest::mousePress(widget, Qt::LeftButton, modifiers, from);
    for (int step = 1; step <= steps; ++step) {
        // Multiplying before dividing makes the last step land exactly on `to`: over 40 pixels in
        // 4 steps the moves reach 10, 20, 30 and 40. With `steps` at 0 there is only the press and
        // the release.
        const QPoint at = from + (to - from) * step / steps;
        // A move is caused by no button, but the left one is listed as held, which is what makes
        // it a drag.
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, modifiers);
        QApplication::sendEvent(widget, &move);
    }
    QTest::mouseRelease(widget, Qt::LeftButton, modifiers, to);
}

QPoint sliderThumbCentre(const QSlider& slider) {
    // The options the slider paints with (its own initStyleOption is not public).
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider.orientation();
    option.minimum = slider.minimum();
    option.maximum = slider.maximum();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    // A horizontal slider is flipped when exactly one of inverted appearance and right-to-left
    // layout applies, as the two cancel out. A vertical one has its minimum at the bottom, so it
    // counts as upside down unless inverted.
    option.upsideDown = slider.orientation() == Qt::Horizontal
                            ? slider.invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider.invertedAppearance();
    // Right-to-left is already part of upsideDown, so the direction is reset after that step;
    // otherwise the style could mirror the thumb a second time.
    option.direction = Qt::LeftToRight;
    // The position can differ from the value while the thumb is dragged with tracking off.
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    if (slider.orientation() == Qt::Horizontal) option.state |= QStyle::State_Horizontal;
    return slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider).center();
}

} // namespace cadenzio::test
