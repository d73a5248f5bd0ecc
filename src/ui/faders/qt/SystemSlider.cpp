/*
 * Maps a position from 0 to 1 onto the integer range of a `QSlider` and turns its `valueChanged`
 * into `positionEdited`. The press, move, release and key handlers store the modifier keys before
 * calling the base class, because the base emits `valueChanged` during that call and listeners
 * read the keys there. `setPosition` blocks signals and stays silent, whereas a plain `setValue`
 * that changes the value is reported like a user's edit.
 */
#include "ui/faders/qt/SystemSlider.hpp"

#include "ui/theme/qt/QtColor.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSignalBlocker>

#include <cmath>

namespace cadenzio {
namespace {

/// The platform style, except that a left click sets the slider where it lands.
class ClickToPositionStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        // `QSlider` asks for this hint to learn which buttons jump to the pointer. Naming the left
        // button alone also keeps a middle press from moving the thumb.
        if (hint == QStyle::SH_Slider_AbsoluteSetButtons) return Qt::LeftButton;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

SystemSlider::SystemSlider(Qt::Orientation orientation, QWidget* parent) : QSlider(orientation, parent) {
    auto* style = new ClickToPositionStyle();
    // `setStyle` does not take ownership, so the slider becomes the style's parent and frees it.
    style->setParent(this);
    setStyle(style);
    setRange(0, resolution);
    // A page step is 5000 of 100000, or 0.05 of the travel; a single step is 1000, or 0.01.
    setPageStep(resolution / 20);
    setSingleStep(resolution / 100);
    connect(this, &QSlider::valueChanged, this,
            [this](int value) { emit positionEdited(static_cast<double>(value) / resolution); });
}

double SystemSlider::position() const { return static_cast<double>(value()) / resolution; }

void SystemSlider::setPosition(double position) {
    const QSignalBlocker blocker(this);
    // NaN would pass through `std::clamp` and has no defined rounding, so values that are not
    // finite, infinity included, go to 0. A position of 0.75 becomes 75000.
    const double clamped = std::isfinite(position) ? std::clamp(position, 0.0, 1.0) : 0.0;
    setValue(static_cast<int>(std::lround(clamped * resolution)));
}

void SystemSlider::setTokens(const DesignTokens& tokens) {
    QPalette colours = palette();
    colours.setColor(QPalette::Highlight, toQColor(tokens.accent()));
    colours.setColor(QPalette::Button, toQColor(tokens.surfaceElevated()));
    colours.setColor(QPalette::Window, toQColor(tokens.surface()));
    colours.setColor(QPalette::Base, toQColor(tokens.meterTrough()));
    colours.setColor(QPalette::Dark, toQColor(tokens.borderStrong()));
    colours.setColor(QPalette::Shadow, toQColor(tokens.borderSubtle()));
    setPalette(colours);
}

void SystemSlider::mousePressEvent(QMouseEvent* event) {
    inputModifiers_ = event->modifiers();
    // Taken before the base class handles the press, which may already move the thumb.
    const int before = value();
    QSlider::mousePressEvent(event);
    // The thumb under the pointer already stands where the press would put it.
    if (event->button() == Qt::LeftButton && isSliderDown() && value() == before) emit pressedInPlace();
}

void SystemSlider::mouseMoveEvent(QMouseEvent* event) {
    inputModifiers_ = event->modifiers();
    QSlider::mouseMoveEvent(event);
}

void SystemSlider::mouseReleaseEvent(QMouseEvent* event) {
    inputModifiers_ = event->modifiers();
    QSlider::mouseReleaseEvent(event);
}

void SystemSlider::keyPressEvent(QKeyEvent* event) {
    inputModifiers_ = event->modifiers();
    QSlider::keyPressEvent(event);
}

} // namespace cadenzio
