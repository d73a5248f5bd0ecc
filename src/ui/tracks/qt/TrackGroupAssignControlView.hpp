// The group control of a track header: the output-group menu and, in the labelled look, the current group's name.
// It takes the caller's latest values and callbacks on every update.
#pragma once

#include "ui/tracks/TrackGroupAssignControl.hpp"
#include "ui/tracks/qt/TrackRoutingControlView.hpp"

namespace cadenzio {

class TrackGroupAssignControlView final : public TrackRoutingControlView {
    Q_OBJECT
public:
    explicit TrackGroupAssignControlView(QWidget* parent = nullptr);

    void setControl(TrackGroupAssignControl control);
    const TrackGroupAssignControl& control() const { return control_; }

protected:
    TrackRoutingControlLook makeLook(const DesignTokens& tokens) const override { return control_.look(tokens); }

private:
    TrackGroupAssignControl control_;
};

} // namespace cadenzio
