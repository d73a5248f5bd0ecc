// One LED level meter filling the widget's frame; the caller sizes it.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

namespace cadenzio {

class LEDMeterBar : public QWidget {
    Q_OBJECT
public:
    explicit LEDMeterBar(QWidget* parent = nullptr);

    /// A meter position 0 ... 1; values outside are clamped when drawn.
    void setLevel(double level);
    double level() const { return level_; }
    void setTokens(const DesignTokens& tokens);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double level_ = 0;
    DesignTokens tokens_;
};

} // namespace cadenzio
