// A small on/off switch. It shows the value it is given; a click (or Space)
// asks for the other value through `onToggle`, and the owner passes the stored
// value back.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>

namespace cadenzio {

class SmallSwitch : public QWidget {
    Q_OBJECT
public:
    static constexpr int switchWidth = 26;
    static constexpr int switchHeight = 15;

    explicit SmallSwitch(std::function<void(bool)> onToggle, QWidget* parent = nullptr);

    void setOn(bool isOn);
    bool isOn() const { return isOn_; }
    void setTokens(const DesignTokens& tokens);

    QSize sizeHint() const override { return {switchWidth, switchHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void toggle();

    std::function<void(bool)> onToggle_;
    bool isOn_ = false;
    DesignTokens tokens_;
};

} // namespace cadenzio
