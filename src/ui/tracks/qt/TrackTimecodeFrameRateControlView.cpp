/*
 * Stores each new control before it calls refresh, because the base view reads it back through
 * makeLook.
 */
#include "ui/tracks/qt/TrackTimecodeFrameRateControlView.hpp"

namespace cadenzio {

TrackTimecodeFrameRateControlView::TrackTimecodeFrameRateControlView(QWidget* parent)
    : TrackRoutingControlView(parent) {
    // Called here because the base constructor cannot reach this class's makeLook.
    refresh();
}

void TrackTimecodeFrameRateControlView::setControl(TrackTimecodeFrameRateControl control) {
    control_ = std::move(control);
    refresh();
}

} // namespace cadenzio
