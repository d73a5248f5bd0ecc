// A panel of labelled LED meters, one column per output channel, on a rounded
// surface.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <string>
#include <vector>

namespace cadenzio {

class OutputMeterView : public QWidget {
    Q_OBJECT
public:
    explicit OutputMeterView(QWidget* parent = nullptr);

    /// Meter positions per channel, and captions (the list may be shorter: numbers stand in).
    void setChannels(std::vector<double> levels, std::vector<std::string> labels);
    void setTokens(const DesignTokens& tokens);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> levels_;
    std::vector<std::string> labels_;
    DesignTokens tokens_;
};

} // namespace cadenzio
