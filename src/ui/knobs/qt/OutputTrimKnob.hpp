// The small rotary knob for the output trim of all outputs, with its caption
// "Trim" and the value beside it. Drag up or right to raise (0.5 dB steps),
// double-click for 0 dB. Reports each new trim through `onChange` and expects
// the owner to hand it back through `setDecibels`.
#pragma once

#include "ui/knobs/OutputTrimKnobInteraction.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <optional>

namespace cadenzio {

class OutputTrimKnob : public QWidget {
    Q_OBJECT
public:
    OutputTrimKnob(double decibels, std::function<void(double)> onChange, double size = 22, bool isEnabled = true,
                   QWidget* parent = nullptr);

    void setDecibels(double decibels);
    void setKnobEnabled(bool isEnabled);
    void setTokens(const DesignTokens& tokens);

    const OutputTrimKnobInteraction& interaction() const { return interaction_; }
    double knobSize() const { return size_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool onKnob(QPointF point) const;
    QRectF knobRect() const;
    void refresh();

    double decibels_;
    double size_;
    bool isEnabled_;
    DesignTokens tokens_;
    OutputTrimKnobInteraction interaction_;
    std::optional<QPointF> pressedAt_;
};

} // namespace cadenzio
