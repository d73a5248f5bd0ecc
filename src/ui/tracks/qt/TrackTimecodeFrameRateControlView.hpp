// The frame-rate control of a timecode track's header: the rate menu and, in the labelled look, the current rate.
// It takes the caller's latest values and callbacks on every update.
#pragma once

#include "ui/tracks/TrackTimecodeFrameRateControl.hpp"
#include "ui/tracks/qt/TrackRoutingControlView.hpp"

namespace cadenzio {

class TrackTimecodeFrameRateControlView final : public TrackRoutingControlView {
    Q_OBJECT
public:
    explicit TrackTimecodeFrameRateControlView(QWidget* parent = nullptr);

    void setControl(TrackTimecodeFrameRateControl control);
    const TrackTimecodeFrameRateControl& control() const { return control_; }

protected:
    TrackRoutingControlLook makeLook(const DesignTokens& tokens) const override { return control_.look(tokens); }

private:
    TrackTimecodeFrameRateControl control_;
};

} // namespace cadenzio
