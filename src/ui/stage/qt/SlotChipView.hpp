// The time-slot chip for a bar beside the playlist name. It asks for the slot's
// status when it is made and then once a second, and shows the spare time in the
// colour of the status's level, with the headline and detail as its tooltip.
// While the status function returns nothing the chip is hidden and takes no space.
#pragma once

#include "core/timing/SlotStatus.hpp"
#include "ui/drawing/qt/QtTextMetrics.hpp"
#include "ui/stage/SlotChipLayout.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

#include <functional>
#include <optional>

class QTimer;

namespace cadenzio {

class SlotChipView final : public QWidget {
    // No Q_OBJECT: it uses nothing of the meta-object system, and moc cannot
    // read the <chrono> that the date and slot types bring in.
public:
    using StatusFunction = std::function<std::optional<SlotStatus>()>;

    /// Interval between two calls of the status function, in milliseconds.
    static constexpr int refreshMilliseconds = 1000;

    /// `status` is called on the main thread at every refresh; it must return quickly.
    explicit SlotChipView(StatusFunction status, QWidget* parent = nullptr);

    void setTokens(const DesignTokens& tokens);

    /// Asks for the status and shows it; the chip's timer calls this once a second.
    void refresh();

    const SlotChipLayout& chip() const { return chip_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void apply();

    StatusFunction status_;
    std::optional<SlotStatus> shown_;
    DesignTokens tokens_;
    QtTextMetrics metrics_;
    SlotChipLayout chip_;
    QTimer* timer_ = nullptr;
    bool hiddenForNoStatus_ = false;
};

} // namespace cadenzio
