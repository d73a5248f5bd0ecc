// The automation chip of a track header as a plain button, 20 × 22 pt. A click
// calls the chip's action once and changes nothing by itself.
#pragma once

#include "ui/theme/DesignTokens.hpp"
#include "ui/timeline/TrackAutomationToggle.hpp"

#include <QAbstractButton>

namespace cadenzio {

class TrackAutomationToggleButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit TrackAutomationToggleButton(QWidget* parent = nullptr);

    /// Takes the caller's latest values and action.
    void setToggle(TrackAutomationToggle toggle);
    const TrackAutomationToggle& toggle() const { return toggle_; }
    void setTokens(const DesignTokens& tokens);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TrackAutomationToggle toggle_;
    DesignTokens tokens_;
};

} // namespace cadenzio
