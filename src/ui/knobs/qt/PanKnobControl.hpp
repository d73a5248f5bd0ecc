// The small pan knob of channel strips and track headers. Drag sideways to pan,
// double-click to centre; while it is dragged or the pointer rests on it, a
// callout under the knob shows the position ("Pan · +35"), which is also its
// tooltip. A disabled knob (a mono group) points straight up, is dimmed and
// ignores input. Reports positions through `onPanChange` and expects the owner
// to hand them back through `setPan`.
#pragma once

#include "ui/controls/qt/WindowOverlay.hpp"
#include "ui/knobs/PanKnobInteraction.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace cadenzio {

class PanKnobControl : public QWidget {
    Q_OBJECT
public:
    PanKnobControl(double pan, std::function<void(double)> onPanChange, double size = 22, bool isEnabled = true,
                   QWidget* parent = nullptr);
    ~PanKnobControl() override;

    void setPan(double pan);
    void setKnobEnabled(bool isEnabled);
    void setTokens(const DesignTokens& tokens);

    const PanKnobInteraction& interaction() const { return interaction_; }
    /// The callout, while it is shown; else null.
    QWidget* callout() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Callout;

    bool onKnob(QPointF point) const;
    void refresh();

    double pan_;
    double size_;
    bool isEnabled_;
    DesignTokens tokens_;
    PanKnobInteraction interaction_;
    std::optional<QPointF> pressedAt_;
    QPointer<Callout> callout_;
};

} // namespace cadenzio
