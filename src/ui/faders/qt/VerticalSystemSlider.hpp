// The desktop's vertical slider for a position 0 ... 1 that also reports
// double-clicks: the second click undoes the jump the first click caused
// (reported as an ordinary change) and then calls `onDoubleClick`, without
// starting a drag.
#pragma once

#include "ui/faders/qt/SystemSlider.hpp"

#include <functional>
#include <optional>

namespace cadenzio {

class VerticalSystemSlider : public SystemSlider {
    Q_OBJECT
public:
    explicit VerticalSystemSlider(QWidget* parent = nullptr);

    /// Takes the caller's value, leaving differences of 0.0005 or less alone so that echoes do not jolt the thumb.
    void setValueFromCaller(double position);
    void setOnDoubleClick(std::function<void()> onDoubleClick) { onDoubleClick_ = std::move(onDoubleClick); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::function<void()> onDoubleClick_ = [] {};
    std::optional<double> valueBeforeFirstClick_;
};

} // namespace cadenzio
