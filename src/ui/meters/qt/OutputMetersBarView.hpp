// The thin bar of all output meters of the device: an "Out" label, every
// channel's meter drawn in one pass with channel numbers and clip marks, and
// optionally the performance indicator and the output trim knob. When the
// output is offline, "EDIT OFFLINE" lies pressed into the meter area.
#pragma once

#include "core/transport/PerformanceStats.hpp"
#include "ui/knobs/qt/OutputTrimKnob.hpp"
#include "ui/performance/qt/PerformanceIndicatorView.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace cadenzio {

class OutputMetersBarView : public QWidget {
public:
    struct Values {
        std::vector<double> levels;
        std::vector<bool> clipping;
        bool isOffline = false;
        /// No value: no trim knob.
        std::optional<double> trimDecibels;
        bool isTrimEnabled = true;
        bool showsPerformance = false;
        PerformanceIndicatorView::Values performance;
    };

    OutputMetersBarView(std::function<void(double)> onTrimChange, std::function<void()> onResetPerformance,
                        QWidget* parent = nullptr);

    void setValues(Values values);
    void setTokens(const DesignTokens& tokens);

    /// The knob and the indicator, while shown; else null.
    OutputTrimKnob* trimKnob() const;
    PerformanceIndicatorView* performanceIndicator() const;
    /// The meter area within the bar.
    QRectF meterArea() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void layOut();
    void paintMeters(QPainter& painter, const QRectF& area);
    void paintOfflineRelief(QPainter& painter, const QRectF& area);
    double labelWidth() const;

    Values values_;
    DesignTokens tokens_;
    OutputTrimKnob* knob_;
    PerformanceIndicatorView* indicator_;
};

} // namespace cadenzio
