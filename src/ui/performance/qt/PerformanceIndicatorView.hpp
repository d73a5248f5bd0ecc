// The compact computer-load display: three thin 12-segment bars (Audio, CPU,
// RAM) with their values and a dropout badge. Resting the pointer on it for half
// a second opens a panel with every figure in sentences; a click asks the owner
// to reset the highest audio load and the dropout counter. The owner keeps the
// statistics, the peak and the count, and passes them in.
#pragma once

#include "core/transport/PerformanceStats.hpp"
#include "ui/controls/qt/WindowOverlay.hpp"
#include "ui/performance/PerformanceIndicatorContent.hpp"
#include "ui/performance/PerformanceIndicatorHover.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

namespace cadenzio {

class PerformanceIndicatorView : public QWidget {
public:
    struct Values {
        std::optional<PerformanceStats> stats;
        double sessionPeak = 0;
        std::int64_t dropouts = 0;
        bool isRemote = false;
    };

    PerformanceIndicatorView(std::function<void()> onReset, double barWidth = 46, QWidget* parent = nullptr);
    ~PerformanceIndicatorView() override;

    void setValues(Values values);
    void setTokens(const DesignTokens& tokens);
    /// Writes the time of the last dropout; by default the user's zone in the interface language.
    void setTimeOfDay(PerformanceIndicatorContent::TimeOfDay timeOfDay);

    const PerformanceIndicatorHover& hover() const { return hover_; }
    /// The details text, also the accessibility value.
    std::string details() const;
    /// The details panel while it is open; else null.
    QWidget* detailsPanel() const;
    /// The frame of each row's bar, top to bottom.
    QRectF barFrame(int row) const;
    QRectF badgeFrame() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Details;

    void showDetails();
    void paintBar(QPainter& painter, const QRectF& frame, const PerformanceRow& row);
    void paintBadge(QPainter& painter, const QRectF& frame);

    std::function<void()> onReset_;
    double barWidth_;
    Values values_;
    DesignTokens tokens_;
    PerformanceIndicatorContent::TimeOfDay timeOfDay_;
    PerformanceIndicatorHover hover_;
    QPointer<Details> details_;
};

} // namespace cadenzio
