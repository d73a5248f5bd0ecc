// The desktop's own slider with a position 0 ... 1, as the small faders use it.
// A left click puts the thumb under the pointer, as faders do; a click on the
// thumb, which leaves the position as it was, is reported on its own, so that a
// fader can still act on it (Ctrl-click to 0 dB). The slider keeps the modifier
// keys of the input event that moved it, so that a fader can read the keys held
// at the moment of each change; positions set by the program are not reported.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QSlider>

namespace cadenzio {

class SystemSlider : public QSlider {
    Q_OBJECT
public:
    /// Steps of the integer slider between 0 and 1.
    static constexpr int resolution = 100000;

    explicit SystemSlider(Qt::Orientation orientation, QWidget* parent = nullptr);

    double position() const;
    /// Moves the thumb without reporting.
    void setPosition(double position);
    /// The modifier keys of the last mouse or key event the slider received.
    Qt::KeyboardModifiers inputModifiers() const { return inputModifiers_; }
    /// Colours the groove and the thumb from the tokens.
    void setTokens(const DesignTokens& tokens);

signals:
    /// The user moved the slider.
    void positionEdited(double position);
    /// A left press that left the position where it was: one on the thumb.
    void pressedInPlace();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Qt::KeyboardModifiers inputModifiers_;
};

} // namespace cadenzio
