// The trim markers overlay as a widget laid over a lane. Clicks and drags pass
// through it to the views underneath.
#pragma once

#include "ui/lanes/TimelineTrimMarkersOverlay.hpp"
#include "ui/theme/DesignTokens.hpp"

#include <QWidget>

namespace cadenzio {

class TimelineTrimMarkersOverlayView final : public QWidget {
    Q_OBJECT

public:
    explicit TimelineTrimMarkersOverlayView(QWidget* parent = nullptr);

    void setOverlay(const TimelineTrimMarkersOverlay& overlay);
    void setTokens(const DesignTokens& tokens);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TimelineTrimMarkersOverlay overlay_;
    DesignTokens tokens_;
};

} // namespace cadenzio
