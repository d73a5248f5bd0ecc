// The dB scale beside level meters, as a painting function and as a widget that
// fills the frame its parent gives it.
#pragma once

#include "ui/theme/DesignTokens.hpp"

#include <QPainter>
#include <QWidget>

#include <span>
#include <vector>

namespace cadenzio {

/// Paints the ticks (and labels) of `decibels` into a scale of `size` at the painter's origin.
void paintMeterScaleTicks(QPainter& painter, QSizeF size, bool showsLabels, std::span<const double> decibels,
                          const DesignTokens& tokens);

class MeterScaleTicks : public QWidget {
    Q_OBJECT
public:
    MeterScaleTicks(bool showsLabels, std::vector<double> decibels, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsLabels_;
    std::vector<double> decibels_;
    DesignTokens tokens_;
};

} // namespace cadenzio
