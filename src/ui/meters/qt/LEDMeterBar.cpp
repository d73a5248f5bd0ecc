/*
 * Keeps one level and a set of tokens, and has LEDMeterPainter draw the meter over the widget's
 * whole rectangle at each paint.
 */
#include "ui/meters/qt/LEDMeterBar.hpp"

#include "ui/meters/qt/LEDMeterPainter.hpp"

namespace cadenzio {

LEDMeterBar::LEDMeterBar(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

void LEDMeterBar::setLevel(double level) {
    // A level equal to the last one schedules no repaint.
    if (level == level_) return;
    level_ = level;
    update();
}

void LEDMeterBar::setTokens(const DesignTokens& tokens) {
    tokens_ = tokens;
    update();
}

void LEDMeterBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    LEDMeterPainter::draw(painter, QRectF(rect()), level_, LEDMeterColors::from(tokens_));
}

} // namespace cadenzio
