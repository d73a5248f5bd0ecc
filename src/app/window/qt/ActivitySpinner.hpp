// An indeterminate progress spinner: spokes of fading strength that turn while
// the spinner is shown.
#pragma once

#include "ui/theme/RgbaColor.hpp"

#include <QBasicTimer>
#include <QWidget>

namespace cadenzio {

class ActivitySpinner final : public QWidget {
    Q_OBJECT
public:
    static constexpr int largeSize = 32;
    static constexpr int smallSize = 16;
    static constexpr int miniSize = 10;
    static constexpr int spokeCount = 8;

    ActivitySpinner(int size, QWidget* parent = nullptr);

    void setColor(const RgbaColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QBasicTimer timer_;
    int step_ = 0;
    RgbaColor color_;
};

} // namespace cadenzio
