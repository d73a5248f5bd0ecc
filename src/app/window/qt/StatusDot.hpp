// A small filled circle that tells a state by its colour.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QWidget>

namespace cadenzio {

class StatusDot final : public QWidget {
    Q_OBJECT
public:
    StatusDot(int diameter, QWidget* parent = nullptr);

    void setColor(const RgbaColor& color);
    const RgbaColor& color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    RgbaColor color_;
};

} // namespace cadenzio
