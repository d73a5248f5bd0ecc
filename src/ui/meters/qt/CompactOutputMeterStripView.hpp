// A small row of output meters for a transport header, 60 pt high: a dB scale
// and, per output channel, its number, a clip dot and an LED meter.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <vector>

namespace cadenzio {

class CompactOutputMeterStripView : public QWidget {
    Q_OBJECT
public:
    explicit CompactOutputMeterStripView(QWidget* parent = nullptr);

    /// Meter positions per channel, and clip flags (the list may be shorter).
    void setChannels(std::vector<double> levels, std::vector<bool> clipping);
    void setTokens(const DesignTokens& tokens);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> levels_;
    std::vector<bool> clipping_;
    DesignTokens tokens_;
};

} // namespace cadenzio
