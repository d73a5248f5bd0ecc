// A vertical drag slider for a value 0 ... 1. It shows the value it is given
// and reports the value under the pointer on the press and on every move of a
// drag; it never moves by itself, so the thumb follows the pointer only when
// the host passes the reported value back.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>

namespace cadenzio {

class VerticalLevelSlider : public QWidget {
    Q_OBJECT
public:
    VerticalLevelSlider(double value, std::function<void(double)> onChange, double thumbHeight,
                        QWidget* parent = nullptr);

    void setValue(double value);
    double value() const { return value_; }
    void setOnChange(std::function<void(double)> onChange) { onChange_ = std::move(onChange); }
    void setTokens(const DesignTokens& tokens);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void report(double y);

    double value_;
    std::function<void(double)> onChange_;
    double thumbHeight_;
    DesignTokens tokens_;
    bool dragging_ = false;
};

} // namespace cadenzio
